#pragma once
// Installs the race's links to the drift and time-trial scoring and the
// ghost (RaceLinks::addDriftParts, addTimeTrialParts, createGhostVehicle).
// The race scene builder calls it; calling it again changes nothing.
void InstallRaceScoringLinks();
