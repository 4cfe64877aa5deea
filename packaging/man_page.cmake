# Writes the manual page from the program's own --help, so the two never
# disagree.
#   cmake -DPROGRAM=<pimbley> -DVERSION=<version> -DOUT=<file> -P man_page.cmake
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()
# roff: a backslash is written "\e"; a line starting with "." or "'" would be a request.
string(REPLACE "\\" "\\e" help "${help}")
# Options are typed with ASCII hyphens, which roff writes as "\-".
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
file(WRITE "${OUT}" ".TH PIMBLEY 6 \"\" \"pimbley ${VERSION}\" \"Games\"
.SH NAME
pimbley \\- a point-and-click game for young children: play a doctor who helps patients
.SH DESCRIPTION
.nf
${help}.fi
.SH FILES
.TP
.I <prefix>/share/pimbley
the installed content tree (read only)
.TP
.I $XDG_DATA_HOME/pimbley \\fR(default \\fI~/.local/share/pimbley\\fR)
the player's program folder: a copy of the installed content, made at the first
start and renewed when the installed content changes, and beside it everything
the game writes: settings files, the saved game userdata.txt, the help flags
HelpSys.txt, the crash marker GameRunning.txt, the event log and screenshots
")
