// Where the client writes what it makes. Three kinds of files:
//   settings  vd.ini (the account, the options, the remembered servers) and the
//             files beside it (the automatic replies);
//   state     logs, the instance lock, traffic records, crash dumps;
//   pictures  screenshots.
// By default all three live in the program folder (screenshots in its "bmp"
// folder), as a game unpacked into a folder of its own expects. Start-up calls
// ChooseWritableFolders: where the program folder cannot be written (a game
// installed for the whole system), they become the user's folders after the
// XDG base directory rules: $XDG_CONFIG_HOME/<app> (~/.config/<app>),
// $XDG_STATE_HOME/<app> (~/.local/state/<app>) and $XDG_PICTURES_DIR/<app>
// (~/Pictures/<app>). Nothing is then written beside the executable or in the
// data folder; the data folder's files are read as shipped.
#pragma once
#include <functional>
#include <string>

enum class WritableKind { Settings, State, Pictures };

struct UserFolders {
    std::string settings, state, pictures;
};

// The user's folders for `app` from the XDG variables that `env` gives (null
// or empty: unset; a relative path is ignored, as the rules say) and the home
// folder (`env("HOME")`). Empty strings when neither a variable nor a home
// folder is known.
UserFolders XdgUserFolders(const char* app, const std::function<const char*(const char*)>& env);

// An installed game's data folder holds this file: its folder is never
// written, whoever runs the client (also a user who could write it).
inline constexpr const char* kInstalledMarker = "installed";

// Decides where this run writes: the program folder when `programDir` can be
// written and is no installed data folder, else the user's folders of `app`
// (from the process environment), which are made when missing. Returns true
// when the user's folders were chosen.
bool ChooseWritableFolders(const std::string& programDir, const char* app);
// Sets the user's folders directly (tests), or goes back to the program folder.
void UseUserFolders(const UserFolders& folders);
void UseProgramFolder();
bool UsingUserFolders();
// With the user's folders chosen, the variables that are missing to know the
// settings and state folders (no home folder): a run without them has nowhere
// to write. Empty when nothing is missing.
std::string MissingUserFolders();

// The folder of a kind (no trailing '/').
std::string WritableFolder(WritableKind kind);
// Makes a kind's folder (and the folders above it) when missing; its path, or
// an empty string when it could not be made.
std::string MakeWritableFolder(WritableKind kind);
// Joins a kind's folder and a relative path written with '\' or '/'; empty
// when the kind's folder is not known (never a path at the root).
std::string WritableFile(WritableKind kind, const std::string& relative);
// The settings file `name` this run reads and writes: the program folder's;
// or, with the user's folders, the user's copy, made from the program folder's
// shipped defaults when the user has none yet (so that the defaults hold until
// the user changes a setting, and the shipped file is never written). Empty
// when the user's settings folder is not known.
std::string SettingsFile(const std::string& name);
// A file the client only reads that the user may replace (the server list):
// the user's copy in the settings folder when there is one, else the program
// folder's.
std::string UserOrShippedFile(const std::string& name);
