#pragma once
// Texts of the script loader's message boxes (Shift-JIS).

// A script file whose magic field is not "ACD".
constexpr const char* kMsgAcdBadFormat =
    "ACD\x83t\x83@\x83" "C\x83\x8b\x82\xcc\x8c`\x8e\xae\x82\xaa\x95s\x90\xb3\x82\xc5\x82\xb7";
// Appended to the lower-cased entry name of a script that could not be loaded.
constexpr const char* kMsgAcdLoadErrorSuffix =
    "\x82\xcc\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86\x82\xc9\x83G\x83\x89\x81[\x82\xaa\x94\xad\x90\xb6"
    "\x82\xb5\x82\xdc\x82\xb5\x82\xbd";
// Archive "01" missing, unreadable or empty.
constexpr const char* kMsgAcdNoScripts = "ACD\x83t\x83@\x83" "C\x83\x8b\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
