#pragma once
// The pictures of the tournament data, painted when the data is loaded: a
// racing helmet on a coloured ground for each computer entry's avatar
// (64 x 64), and a cup on its plinth for each trophy (128 x 128, clear
// around it). Needs no window; the renderer uploads them on first use.
#include "engine/ui/sprite.h"
#include "tournament/manager/tournament_data.h"

engine::SpritePtr PaintHelmetAvatar(const HelmetAvatarData& avatar);
engine::SpritePtr PaintTrophy(const TrophyData& trophy);
