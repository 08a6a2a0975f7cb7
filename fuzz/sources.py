#!/usr/bin/env python3
"""Prints the sources a fuzz target needs: its own file and, following quoted includes, the
.cpp beside every project header it reaches (recursively). Roots may be files or folders."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main():
    top = os.path.abspath(sys.argv[1])
    roots = sys.argv[2:]
    dirs = [os.path.join(top, "src"), os.path.join(top, "apps", "publisher-api-server")]
    seen, todo = set(), []
    for r in roots:
        p = os.path.join(top, r)
        if os.path.isdir(p):
            todo += [os.path.join(p, f) for f in sorted(os.listdir(p)) if f.endswith(".cpp")]
        else:
            todo.append(p)
    out = []
    while todo:
        f = os.path.normpath(todo.pop())
        if f in seen or not os.path.exists(f):
            continue
        seen.add(f)
        if f.endswith(".cpp"):
            out.append(f)
        with open(f, encoding="utf-8") as text:
            body = text.read()
        for inc in INCLUDE.findall(body):
            for d in [os.path.dirname(f)] + dirs:
                h = os.path.join(d, inc)
                if os.path.exists(h):
                    todo.append(h)
                    todo.append(os.path.splitext(h)[0] + ".cpp")
                    break
    print(";".join(sorted(out)))


if __name__ == "__main__":
    main()
