#!/usr/bin/env bash
# Fails when core/, files/ or ui/ use POSIX headers or calls: those belong in
# files/FileSystemPosix.cpp and its seam files/SystemCallsPosix.h (and the
# start-up in app/), so that the rest builds for Windows as it is. Lists every offending line.
# Usage: scripts/check-posix.sh [source-root]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

headers='#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dirent|pwd|grp|signal|dlfcn|iconv|langinfo|termios|poll|pthread|spawn|libgen|glob|syslog|strings)\.h>|#[[:space:]]*include[[:space:]]*<(sys|netinet|arpa)/'
# Global-scope calls in the style of the POSIX unit (Qt's own close(), read()
# ... are members and never written with ::).
scoped='::(open|openat|close|read|write|pread|pwrite|lseek|fsync|fdatasync|unlink|rename|stat|lstat|fstat|chmod|fchmod|chown|fchown|mkdir|rmdir|access|readlink|symlink|link|dup|dup2|pipe|fork|kill|umask|getpid)[[:space:]]*\('
# Names that only POSIX has, called as free functions.
bare='(^|[^[:alnum:]_.>:])(fsync|fdatasync|unlink|lstat|fstat|fchmod|fchown|mkstemp|mkostemp|mkdtemp|realpath|readlink|symlink|getuid|geteuid|getgid|setuid|setgid|fork|execv|execvp|waitpid|umask|nl_langinfo|iconv_open|setrlimit|getrlimit|sysconf|mmap|munmap)[[:space:]]*\('
# POSIX-only constants.
constants='(^|[^[:alnum:]_])(O_CLOEXEC|O_DIRECTORY|O_NOFOLLOW|S_ISDIR|S_ISREG|S_ISLNK|EDQUOT|ETXTBSY|ELOOP)([^[:alnum:]_]|$)'

found=0
while IFS= read -r -d '' file; do
  # Comments are no code: what follows // is left out.
  if hits=$(sed -e 's://.*$::' "$file" | grep -nE "$headers|$scoped|$bare|$constants"); then
    while IFS= read -r hit; do
      echo "$file:$hit"
    done <<<"$hits"
    found=1
  fi
done < <(find core files ui -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.in' \) \
           ! -path files/FileSystemPosix.cpp ! -path files/SystemCallsPosix.h -print0 | sort -z)

if ((found)); then
  echo "POSIX headers or calls outside files/FileSystemPosix.cpp, files/SystemCallsPosix.h and app/ (see above)" >&2
  exit 1
fi
echo "no POSIX headers or calls in core/, files/ (but its POSIX unit) and ui/"
