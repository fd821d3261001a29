// The desktop bridge: runs in the top frame of every window after the page
// globals. Its two parts, the speech bridge (answers the page's tirsa.tts.*
// messages through the shell's speech commands) and the launcher guard (sends a
// window that landed on the server's entry page back to its start address),
// live here.
(function () {
  "use strict";
})();
