-- Ravelin3 for FAR 3: Ctrl+Shift+U in the panels puts the network paths of the selection on
-- the clipboard. Copy this file into the folder Macros\scripts of your FAR profile
-- (%APPDATA%\Far Manager\Profile\Macros\scripts) and restart FAR.
-- Another key: change key below (e.g. "AltShiftU"). The command line instead: 1 becomes 2.

local Ravelin = "AF194806-5F4D-4FBA-91E2-DEBC128D8179"  -- Ravelin3.dll's GUID

Macro {
  description = "Ravelin: network paths of the selection to the clipboard";
  area = "Shell";
  key = "CtrlShiftU";
  action = function() Plugin.Call(Ravelin, 1) end;
}
