#include "windows/social/TeamModel.h"

void TeamModel::ApplyTeamRecord(HINSTANCE, RecordView record) { inbox.Take("ApplyTeamRecord", record); }
