// The program folder: where the data packs, tables, ini files and the optional
// modules (cipher module, launcher) are looked for. By default the folder of the
// running executable; start-up may set it (the data folder given on the command
// line, or the working folder).
#pragma once
#include <string>

// Full path of the running executable (GetModuleFileNameA).
std::string ProgramPath();
const std::string& ProgramDir();
void SetProgramDir(const std::string& dir);
// Joins the program folder and a relative path written with '\' or '/'.
std::string ProgramFile(const std::string& relative);
