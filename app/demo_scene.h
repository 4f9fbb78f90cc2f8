#pragma once
// A small scene that exercises the engine until the game's own scenes are
// wired into the app: a routine spawns markers, handles notice their
// destruction, and the store counts the runs.
void RegisterDemoScene();
