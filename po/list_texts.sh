#!/bin/sh
# list_texts.sh POT OUT: every text of the template, for the tests that must
# meet each one: its msgid, 0x1f, its plural msgid (empty when none), 0x1e.
# The header (the empty msgid) is left out. The template's header leaves the
# charset open; the sources are UTF-8.
pot=$1 out=$2
sed 's/charset=CHARSET/charset=UTF-8/' "$pot" | "${MSGEXEC:-msgexec}" -i - sh -c '
  [ -n "$MSGEXEC_MSGID" ] || exit 0
  [ "${MSGEXEC_PLURAL_FORM:-0}" = 0 ] || exit 0
  printf "%s\037%s\036" "$MSGEXEC_MSGID" "${MSGEXEC_MSGID_PLURAL:-}"' >"$out.new" &&
  mv "$out.new" "$out"
