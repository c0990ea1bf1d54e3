#!/usr/bin/env python3
"""Finishes the browser build in DIR after the link:

    python3 web/finish_build.py SOURCE_WEB_DIR DIR

- copies the manifest and the icons beside the page;
- writes the service worker (web/sw.js) with this build's version, a hash of
  every file it caches, and the list of those files;
- writes into index.html the size of the wasm and the data, so the loading
  bar can count both;
- writes a gzip copy (NAME.gz) of every file but the (compressed) icons, which web/serve.py and any
  static server sends to browsers that take gzip.
"""
import gzip
import hashlib
import json
import os
import shutil
import sys

STATIC = ["manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png",
          "icons/apple-touch-icon.png", "icons/favicon.png"]
BUILT = ["index.html", "index.js", "index.wasm", "index.data"]
SIZES_MARK = "/*@SIZES@*/null"


def main():
    source, site = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.join(site, "icons"), exist_ok=True)
    for name in STATIC:
        shutil.copyfile(os.path.join(source, name), os.path.join(site, name))

    page_path = os.path.join(site, "index.html")
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    sizes = {name: os.path.getsize(os.path.join(site, name)) for name in ("index.wasm", "index.data")}
    if SIZES_MARK in page:
        page = page.replace(SIZES_MARK, json.dumps(sizes))
        with open(page_path, "w", encoding="utf-8") as f:
            f.write(page)

    files = BUILT + STATIC
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(source, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    for name in [f for f in files if not f.endswith(".png")] + ["sw.js"]:
        path = os.path.join(site, name)
        with open(path, "rb") as f, open(path + ".gz", "wb") as out:
            # mtime 0: the same build gives the same bytes.
            out.write(gzip.compress(f.read(), 9, mtime=0))


if __name__ == "__main__":
    main()
