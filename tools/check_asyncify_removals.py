#!/usr/bin/env python3
"""Checks the browser build's list of functions that never wait.

ASYNCIFY leaves the listed functions as they are (cmake/web/site.cmake,
WEB_ASYNCIFY_NEVER_WAITS); one that can reach one of the game's waits would
break the game at that wait. This reads the linked WebAssembly (as wasm-dis
prints it, named by emscripten's symbol map) and fails when an entry names no
function of the build (renamed, or inlined away), or names one that can reach
a wait by direct calls or by the exceptions' invoke_ wrappers called with a
fixed function (as every call inside a try is). The waits are emscripten_sleep
and the page's EM_ASYNC_JS functions, found in the given sources. A call
through a function pointer is not followed: an entry that waits only that way
is not caught here.

usage: check_asyncify_removals.py WASM SYMBOL_MAP LIST SOURCE...
"""
import fnmatch
import re
import subprocess
import sys


def unescape(name):
    """A name as the list spells it (wasm-dis writes '(' as \\28, and so on)."""
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


def waits_in(sources):
    names = {'emscripten_sleep'}
    for source in sources:
        with open(source, encoding='utf-8') as text:
            names |= set(re.findall(r'EM_ASYNC_JS\([^,]+,\s*(\w+)', text.read()))
    return names


def read_calls(wasm, symbol_map):
    """Each function's callees, by the symbol map's names (imports included)."""
    names = {}
    with open(symbol_map, encoding='utf-8') as lines:
        for line in lines:
            index, _, name = line.rstrip('\n').partition(':')
            names[int(index)] = name
    text = subprocess.run(['wasm-dis', wasm], check=True, capture_output=True, text=True).stdout
    named = {}      # wasm-dis's name -> the symbol map's
    calls = {}      # function -> wasm-dis names it calls
    slots = {}      # function -> table slots it calls through invoke_
    table = []
    index = 0
    current = None
    body = []

    def finish():
        if current is not None:
            # Each call whose first operand is a number: an invoke_ wrapper's
            # first operand is the table slot it calls.
            slots[current] = {(callee, int(slot)) for callee, slot in
                              re.findall(r'\(call \$([^\s)]+)\s*\(i32\.const (\d+)\)', ''.join(body))}
        body.clear()

    for line in text.split('\n'):
        if line.startswith(' (') and not line.startswith('  '):
            finish()
            current = None
        declared = re.match(r' \((?:import "[^"]*" "[^"]*" \()?func \$([^\s)]+)', line)
        if declared:
            named[declared.group(1)] = names.get(index, declared.group(1))
            index += 1
            if not line.startswith(' (import'):
                current = named[declared.group(1)]
                calls[current] = set()
            continue
        if line.startswith(' (elem'):
            first = int(re.match(r' \(elem \(i32\.const (\d+)\)', line).group(1))
            table = [None] * first + re.findall(r'\$([^\s)]+)', line.split(')', 1)[1])
            continue
        if current is not None:
            body.append(line)
            calls[current] |= set(re.findall(r'\(call \$([^\s)]+)', line))
    finish()
    graph = {}
    for function, callees in calls.items():
        targets = {named.get(c, c) for c in callees}
        targets |= {named.get(table[slot], table[slot]) for callee, slot in slots[function]
                    if 'invoke_' in named.get(callee, callee) and slot < len(table) and table[slot]}
        graph[function] = targets
    return graph


def main():
    wasm, symbol_map, listing, *sources = sys.argv[1:]
    graph = read_calls(wasm, symbol_map)
    # For each function that can wait, the callee that takes it there.
    why = {name: None for name in waits_in(sources)}
    changed = True
    while changed:
        changed = False
        for function, callees in graph.items():
            if function not in why:
                reason = next((c for c in sorted(callees) if c in why), None)
                if reason is not None:
                    why[function] = reason
                    changed = True
    plain = {unescape(name): name for name in graph}
    problems = []
    with open(listing, encoding='utf-8') as lines:
        patterns = [line.rstrip('\n') for line in lines if line.strip()]
    for pattern in patterns:
        matched = [p for p in plain if (fnmatch.fnmatchcase(p, pattern) if '*' in pattern else p == pattern)]
        if not matched:
            problems.append(f'"{pattern}" names no function of the build (renamed, or inlined away)')
        for name in matched:
            if plain[name] in why:
                chain, at = [name], plain[name]
                while why.get(at) is not None:
                    at = why[at]
                    chain.append(unescape(at))
                problems.append(f'"{pattern}" lists {name}, which waits: ' + ' -> '.join(chain))
    for problem in problems:
        print(f'{listing}: {problem}', file=sys.stderr)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
