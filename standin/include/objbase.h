// Stand-in: COM start-up is declared with the rest of the Windows interfaces.
#pragma once
#include <windows.h>
