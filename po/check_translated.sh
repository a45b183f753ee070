#!/bin/sh
# check_translated.sh LANG PO ALLOWED: fails on every text whose translation
# in PO reads exactly like the English, unless ALLOWED lists it for LANG
# ("LANG<tab>text", one a line): words a language shares with English
# ("Vibration") or signs that need none ("V. ").
lang=$1 po=$2 allowed=$3
export CHECK_LANG="$lang" CHECK_ALLOWED="$allowed"
exec "${MSGEXEC:-msgexec}" -i "$po" sh -c '
  [ -n "$MSGEXEC_MSGID" ] || exit 0
  text=$(cat)
  if [ "$text" = "$MSGEXEC_MSGID" ] || [ "$text" = "${MSGEXEC_MSGID_PLURAL:-}" ]; then
    grep -Fxq "$(printf "%s\t%s" "$CHECK_LANG" "$text")" "$CHECK_ALLOWED" && exit 0
    printf "%s: \"%s\" is still the English text\n" "$CHECK_LANG" "$text"
    exit 1
  fi
  exit 0'
