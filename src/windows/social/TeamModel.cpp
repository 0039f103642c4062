#include "windows/social/TeamModel.h"

void TeamModel::ApplyTeamRecord(HINSTANCE, uint8_t*) {}
