# Sourced by the build, test and run scripts. Where the shell's locale has no
# UTF-8 character set (LANG and LC_ALL unset, or LC_ALL=C: a container, a
# cron job, an ssh session that forwards no locale), what they start gets the
# characters of C.UTF-8: Qt's tools and the compilers write file names and
# messages in the locale's character set, where ASCII makes a "?" of every
# Cyrillic letter. The language, number, date and sort settings stay as they are.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ] && [ "$(LC_ALL=C.UTF-8 locale charmap 2>/dev/null)" = UTF-8 ]; then
    if [ -n "${LC_ALL:-}" ]; then
        # LC_ALL named every category: LANG names them now, LC_CTYPE the characters.
        export LANG="$LC_ALL"
        unset LC_ALL LC_COLLATE LC_MESSAGES LC_MONETARY LC_NUMERIC LC_TIME \
            LC_ADDRESS LC_IDENTIFICATION LC_MEASUREMENT LC_NAME LC_PAPER LC_TELEPHONE
    fi
    export LC_CTYPE=C.UTF-8
fi
