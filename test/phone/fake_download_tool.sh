#!/bin/sh
# A download tool for the build loader tests. Called as
#   fake_download_tool.sh -p <port> -i <build>
# it appends its arguments to $FAKE_TOOL_LOG and prints in deliberate chunks
# chosen by the build name: "good" ends with the success marker, "early"
# prints the marker in an earlier chunk only, "silent" prints nothing, "hang"
# never ends.
[ -n "$FAKE_TOOL_LOG" ] && echo "$*" >> "$FAKE_TOOL_LOG"
case "$4" in
good)
    printf 'Opening port %s\n' "$2"; sleep 0.3
    printf 'Sending image...\n'; sleep 0.3
    printf '1048576 bytes sent in 12.5 s\n' ;;
early)
    printf '1048576 bytes sent in 12.5 s\n'; sleep 0.3
    printf 'Phone did not restart\n' ;;
silent)
    ;;
hang)
    printf 'waiting\n'; exec sleep 60 ;;
esac
exit 0
