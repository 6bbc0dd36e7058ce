#!/usr/bin/env python3
"""Publishes the browser build as a site (scripts/web runs it).

    publish.py BUILD_DIR SITE_DIR

BUILD_DIR holds Emscripten's index.js, index.wasm and index.data. Every file but the page
(index.html), the manifest and the service worker gets its content's hash in its name, so a
browser may keep it for ever and an update never mixes two versions; those three are filled in
from the templates here. Next to each file that compresses, a .gz copy and, where the brotli
tool is installed, a .br copy, which web/serve.py hands to browsers that accept them.
"""
import gzip
import hashlib
import json
import re
import shutil
import subprocess
import sys
from pathlib import Path

WEB = Path(__file__).resolve().parent
HASH_LENGTH = 10
HASHED = re.compile(r'\.[0-9a-f]{%d}\.[a-z0-9]+$' % HASH_LENGTH)  # web/serve.py reads the same
COMPRESSED = {'.html', '.js', '.wasm', '.data', '.webmanifest', '.json', '.svg'}
DOWNLOADS = ('index.js', 'index.wasm', 'index.data')  # what the page's bar counts


def digest(data):
    return hashlib.sha256(data).hexdigest()[:HASH_LENGTH]


def fill(template, names, extra, source):
    """The template with every {{name}} replaced; an unknown name stops the publishing."""
    def one(match):
        key = match.group(1)
        if key in extra:
            return extra[key]
        if key in names:
            return names[key]
        sys.exit(f'publish.py: {source} asks for {{{{{key}}}}}, which the site does not have')
    return re.sub(r'\{\{([^{}]+)\}\}', one, template)


def compress(site):
    brotli = shutil.which('brotli')
    for f in sorted(p for p in site.rglob('*') if p.suffix in COMPRESSED):
        data = f.read_bytes()
        Path(str(f) + '.gz').write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
        if brotli:
            subprocess.run([brotli, '-q', '11', '-f', '-o', str(f) + '.br', str(f)], check=True)
    return brotli is not None


def report(site):
    rows = []
    for f in sorted(p for p in site.rglob('*') if p.is_file() and p.suffix not in ('.gz', '.br')):
        sizes = [f.stat().st_size] + [Path(str(f) + e).stat().st_size if Path(str(f) + e).exists() else 0
                                      for e in ('.gz', '.br')]
        rows.append((str(f.relative_to(site)), *sizes))
    total = [sum(r[i] for r in rows) for i in (1, 2, 3)]
    width = max(len(r[0]) for r in rows)
    for name, raw, gz, br in rows + [('total', *total)]:
        print(f'  {name:<{width}} {raw:>9} raw {gz or raw:>9} gzip {br or gz or raw:>9} brotli')


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, site = Path(sys.argv[1]), Path(sys.argv[2])
    shutil.rmtree(site, ignore_errors=True)
    site.mkdir(parents=True)
    names, sizes = {}, {}
    sources = [(build / n, n) for n in DOWNLOADS]
    sources += [(p, 'icons/' + p.name) for p in sorted((WEB / 'icons').glob('*.png'))]
    for path, logical in sources:
        data = path.read_bytes()
        stem, ext = logical.rsplit('.', 1)
        published = f'{stem}.{digest(data)}.{ext}'
        (site / published).parent.mkdir(parents=True, exist_ok=True)
        (site / published).write_bytes(data)
        names[logical], sizes[logical] = published, len(data)

    downloads = json.dumps({n: {'url': names[n], 'size': sizes[n]} for n in DOWNLOADS})
    for template in ('manifest.webmanifest', 'index.html'):
        source = WEB / ('shell.html' if template == 'index.html' else template)
        (site / template).write_text(fill(source.read_text(), names, {'downloads': downloads}, source.name))
    files = ['index.html', 'manifest.webmanifest'] + sorted(names.values())
    version = digest(''.join(files).encode() + (site / 'index.html').read_bytes()
                     + (site / 'manifest.webmanifest').read_bytes())
    (site / 'sw.js').write_text(fill((WEB / 'sw.js').read_text(), names,
                                     {'version': version, 'files': json.dumps(files)}, 'sw.js'))
    with_brotli = compress(site)
    print(f'web/publish.py: version {version} in {site}' + ('' if with_brotli else ' (no brotli tool: .gz only)'))
    report(site)


if __name__ == '__main__':
    main()
