// The network management records of the stand-in's netapi32: the level-2 share record that
// NetShareEnum hands out, laid out as the system documents it.
#pragma once

#include <windows.h>

typedef struct _SHARE_INFO_2 {
    LPWSTR shi2_netname;
    DWORD shi2_type;
    LPWSTR shi2_remark;
    DWORD shi2_permissions;
    DWORD shi2_max_uses;
    DWORD shi2_current_uses;
    LPWSTR shi2_path;
    LPWSTR shi2_passwd;
} SHARE_INFO_2;
