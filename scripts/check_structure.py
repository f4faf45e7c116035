#!/usr/bin/env python3
"""Checks of the source tree's structure, run by ctest.

  check_structure.py layers MAP   a file includes only headers of its own target and of the targets it
                                  links (directly or through them); every source belongs to a target
  check_structure.py names MAP    the names a source file keeps to itself (anonymous namespace, static,
                                  constexpr) are unique within its target, as the unity build needs
  check_structure.py subareas MAP inside a subsystem, a sub-area (its first-level folder) includes only
                                  headers of its own and of the sub-areas declared below it (SUBAREAS)
  check_structure.py local MAP    the program's global context `Local` is used (or core/Local.h included)
                                  only by screens, window glue, the context itself, app/ and tests/
  check_structure.py acoes MAP    screens and pages (frm*, frame*, Pagina* files) call no procedure by
                                  themselves: their writes go through TAcao (core/AcaoDetalhe.h) or a
                                  logic function with its own transaction
  check_structure.py circulos MAP inside the folders of CIRCLE_FREE, no two files reach each other through
                                  their includes (a source counts with the header whose class's members
                                  it defines): a call that goes both ways goes through an interface
  check_structure.py menu MAP     the main menu (core/MenuPrincipal.cpp) writes no operation code as a
                                  number where the screen table or an `op` name already holds it

MAP is written by CMake (qv_alvos.txt in the build folder): lines "root PATH", "target NAME",
"src NAME PATH" and "dep NAME OTHER" (declared links between the project's targets).
"""
import os
import re
import sys
from collections import defaultdict

SOURCE_EXT = ('.cpp', '.h')
# Folders whose every source file must belong to a target.
OWNED_FOLDERS = ('core', 'admin', 'registries', 'contracts', 'billing', 'banking', 'cashdesk', 'booklets',
                 'sales', 'backoffice', 'aftersales', 'partners', 'counterline', 'documents', 'reports',
                 'integrations', 'salesforce', 'app', 'tests')


def read_map(path):
    root, sources, deps = None, defaultdict(set), defaultdict(set)
    order = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            parts = line.rstrip('\n').split(' ', 2)
            if parts[0] == 'root':
                root = os.path.realpath(parts[1])
            elif parts[0] == 'target':
                order.append(parts[1])
            elif parts[0] == 'src':
                sources[parts[1]].add(os.path.realpath(parts[2]))
            elif parts[0] == 'dep':
                deps[parts[1]].add(parts[2])
    if not root or not order:
        sys.exit(f'{path}: no targets listed')
    return root, order, sources, deps


def closure(target, deps):
    seen, todo = set(), [target]
    while todo:
        t = todo.pop()
        if t not in seen:
            seen.add(t)
            todo.extend(deps.get(t, ()))
    return seen


def owners(sources):
    by_file, by_dir = {}, defaultdict(set)
    for target, files in sources.items():
        for f in files:
            by_file[f] = target
            by_dir[os.path.dirname(f)].add(target)
    return by_file, by_dir


def owner_of(path, by_file, by_dir):
    if path in by_file:
        return by_file[path]
    targets = by_dir.get(os.path.dirname(path), set())
    return next(iter(targets)) if len(targets) == 1 else None


def tree_sources(root):
    for folder in OWNED_FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames[:] = [d for d in dirnames if d != 'node_modules']
            for name in filenames:
                if name.endswith(SOURCE_EXT):
                    yield os.path.join(dirpath, name)


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


def check_layers(root, order, sources, deps):
    by_file, by_dir = owners(sources)
    rel = lambda p: os.path.relpath(p, root)
    problems = []
    for target, ds in deps.items():
        for d in ds:
            if d in order and order.index(d) > order.index(target):
                problems.append(f'{target} links {d}, which is defined after it (a higher layer)')
    for path in sorted(tree_sources(root)):
        target = owner_of(path, by_file, by_dir)
        if target is None:
            problems.append(f'{rel(path)}: belongs to no target')
            continue
        allowed = closure(target, deps)
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for m in INCLUDE.finditer(text):
            name = m.group(1)
            header = None
            for base in (os.path.dirname(path), root):
                candidate = os.path.realpath(os.path.join(base, name))
                if os.path.isfile(candidate):
                    header = candidate
                    break
            if header is None:
                continue   # generated (moc) or outside the tree
            other = owner_of(header, by_file, by_dir)
            if other is None:
                problems.append(f'{rel(path)}: includes {name}, which belongs to no target')
            elif other not in allowed:
                line = text.count('\n', 0, m.start()) + 1
                problems.append(f'{rel(path)}:{line}: {target} includes {name} of {other}, which it does not link')
    return problems


# ---------------------------------------------------------------------------------------------- names

TOKEN = re.compile(r'''
    (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]{0,16})\()      # raw string: skipped up to )delim"
  | (?P<str>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<chr>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
  | (?P<lc>//[^\n]*)
  | (?P<bc>/\*.*?\*/)
  | (?P<pp>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<id>[A-Za-z_]\w*)
  | (?P<num>\d[\w.']*)
  | (?P<op>::|->|[{}()\[\];,<>=*&:~])
  | (?P<ws>\s+)
  | (?P<other>.)
''', re.S | re.M | re.X)

KEYWORDS = {'const', 'constexpr', 'static', 'inline', 'unsigned', 'signed', 'long', 'short', 'int', 'char',
            'bool', 'double', 'float', 'void', 'auto', 'struct', 'class', 'enum', 'union', 'typename',
            'volatile', 'mutable', 'thread_local', 'operator', 'template', 'noexcept', 'override', 'final'}


def tokens(text):
    pos, out = 0, []
    while pos < len(text):
        m = TOKEN.match(text, pos)
        kind = m.lastgroup if m.lastgroup != 'delim' else 'raw'
        if m.group('raw') is not None:
            end = text.find(')' + m.group('delim') + '"', m.end())
            pos = len(text) if end < 0 else end + len(m.group('delim')) + 2
            out.append('""')
            continue
        pos = m.end()
        if kind in ('ws', 'lc', 'bc', 'pp'):
            continue
        out.append('""' if kind in ('str', 'chr') else m.group(kind))
    return out


def _skip_template(toks):
    if toks[:1] != ['template']:
        return toks
    depth, j = 0, 1
    while j < len(toks):
        depth += toks[j] == '<'
        depth -= toks[j] == '>'
        j += 1
        if depth == 0:
            break
    return toks[j:]


def _enum_constants(body):
    out, expect, depth = [], True, 0
    for t in body:
        if t in ('(', '[', '{'):
            depth += 1
        elif t in (')', ']', '}'):
            depth -= 1
        elif depth == 0 and t == ',':
            expect = True
        elif expect and depth == 0 and IDENT.match(t):
            out.append(t)
            expect = False
    return out


IDENT = re.compile(r'[A-Za-z_]\w*$')


def _declared_name(decl):
    """The name a declaration at namespace scope introduces (None for a macro or a member definition)."""
    depth = 0
    for j, t in enumerate(decl):
        if t == '<':
            depth += 1
        elif t == '>' and depth:
            depth -= 1
        elif depth == 0 and t in ('(', '=', '[', '{'):
            k = j - 1
            if k < 0 or not IDENT.match(decl[k]) or decl[k] in KEYWORDS:
                return None
            if t == '(' and k == 0:
                return None   # a macro at namespace scope: QV_REGISTRA_TELA(...), TEST_F(...)
            if k >= 1 and decl[k - 1] == '::':
                return None   # the definition of a member or of a function declared elsewhere
            return decl[k]
    k = len(decl) - 1
    return decl[k] if k > 0 and IDENT.match(decl[k]) and decl[k] not in KEYWORDS else None


def _first_of(decl, wanted):
    """The first of the wanted tokens outside template brackets (a default argument's "=" is inside
    the parentheses, after the "(" that makes the declaration a function)."""
    depth = 0
    for t in decl:
        if t == '<':
            depth += 1
        elif t == '>' and depth:
            depth -= 1
        elif depth == 0 and t in wanted:
            return t
    return None


def internal_names(text):
    """Names declared at namespace scope with internal linkage (anonymous namespace, static, constexpr)."""
    toks = tokens(text)
    names = set()
    scopes = []      # per open namespace: True when anonymous
    decl = []        # tokens of the declaration being read

    def internal(d):
        head = d[:4]
        return any(scopes) or 'static' in head or ('constexpr' in head and 'inline' not in head)

    def close(i):
        depth, j = 0, i
        while j < len(toks):
            depth += toks[j] == '{'
            depth -= toks[j] == '}'
            j += 1
            if depth == 0:
                break
        return j

    i = 0
    while i < len(toks):
        t = toks[i]
        if t == 'namespace':
            j = i + 1
            while j < len(toks) and toks[j] not in ('{', ';', '='):
                j += 1
            if j < len(toks) and toks[j] == '{':
                scopes.append(j == i + 1)
                decl, i = [], j + 1
                continue
        if t == '}':
            if scopes:
                scopes.pop()
            decl, i = [], i + 1
            continue
        if t == ';':
            d = _skip_template(decl)
            if d and d[0] not in ('using', 'typedef', 'friend', 'extern', 'namespace') and internal(d):
                name = _declared_name(d)
                if name:
                    names.add(name)
            elif len(d) > 3 and d[0] == 'using' and d[2] == '=' and any(scopes):
                names.add(d[1])
            decl, i = [], i + 1
            continue
        if t == '{':
            j = close(i)
            d = _skip_template(decl)
            plain = [x for x in d if x not in ('static', 'inline', 'constexpr', 'const')]
            if d.count('(') > d.count(')'):
                decl, i = decl + ['{'], j       # braces inside parentheses: a default argument
            elif plain[:1] and plain[0] in ('struct', 'class', 'union', 'enum') and '=' not in d and '(' not in d:
                n = 2 if plain[1:2] in (['class'], ['struct']) else 1
                if any(scopes) and n < len(plain) and IDENT.match(plain[n]):
                    names.add(plain[n])
                if plain[0] == 'enum' and n == 1 and (any(scopes) or 'static' in d):
                    names.update(_enum_constants(toks[i + 1:j - 1]))
                decl, i = [], j
            elif _first_of(d, ('(', '=')) != '(':
                decl, i = decl + ['{'], j       # an initialiser: the declaration goes on to its ";"
            else:
                if internal(d):
                    name = _declared_name(d)
                    if name:
                        names.add(name)
                decl, i = [], j                  # a function body
            continue
        decl.append(t)
        i += 1
    return names


def check_names(root, order, sources, deps):
    problems = []
    for target in order:
        seen = defaultdict(list)
        for path in sorted(sources.get(target, ())):
            if not path.endswith('.cpp') or not path.startswith(root + os.sep):
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                for name in internal_names(f.read()):
                    seen[name].append(os.path.relpath(path, root))
        for name, files in sorted(seen.items()):
            if len(files) > 1:
                problems.append(f'{target}: "{name}" is kept to itself by {", ".join(files)}')
    return problems


# ------------------------------------------------------------------------------------------- sub-areas

# The sub-areas of a subsystem from the lowest up; a sub-area includes only headers of its own and of
# the levels below its own ("." is the subsystem folder itself). A folder missing here is refused, so a new
# one is placed on purpose.
SUBAREAS = {
    'contracts': [
        ('contrato',),                                     # the contract domain: reads, events, saves, files
        ('busca', 'catalogo', 'tipos', 'vendas', 'os', 'parceiros', 'migracao', 'relatorios'),
        ('email', 'servicos', 'status', 'dependentes'),
        ('cobranca', 'impressao'),
        ('cartoes',),
        ('form',),                                         # the contract window and its pages
    ],
    'billing': [
        ('faturas', 'debito'),
        ('lancamento', 'precos'),
        ('recorrencia',),
    ],
    'cashdesk': [
        ('autenticacao',),                                 # the authentication line, receipt and slip port
        ('baixa',),                                        # the settlement domain: process, payments, withdrawal
        ('telas',),                                        # the settlement screen, its frames and dialogs
    ],
    'sales': [
        ('solicitacao',),                                  # the back-office request model: codes, derived status
        ('venda',),                                        # the sale: record, writes, save checks, promotions
        ('faturamento',),                                  # the sale's invoices, boleto and attachments: no widgets
        ('telas',),                                        # the pre-contract screens
    ],
    'backoffice': [
        ('solicitacao',),                                  # request kinds: loaders, checks, the one-transaction save
        ('atendimento',),                                  # attending: marking, undoing, commissions, rejections, after-sales record
        ('relatorios',),                                   # the request reports' datasets
        ('telas',),                                        # the request list and the entry form
        ('cpd',),                                          # the back office's queue, its viewers and dialogs
    ],
    'aftersales': [
        ('posvenda', 'mensagens'),                         # the after-sales record's work, messages: no widgets
        ('relatorios',),                                   # the after-sales reports' datasets and workbooks
        ('telas',),                                        # the work list, the call, the registries, the reports
    ],
    'booklets': [
        ('codigobarras',),                                 # the own booklet barcode: pure functions
        ('dispensas',),                                    # fee waivers: requests, variables, effect, files
        ('arquivos',),                                     # print files, launches: no widgets
        ('impressao',),                                    # booklet and boleto printing: layout, records, PDF
        ('negociacao', 'auditoria', 'relatorios'),         # debt negotiation, fee audits, reports: no widgets
        ('lotepdf',),                                      # print-shop PDF batches: queries, sizing, order check
        ('telas',),                                        # the booklet screens and dialogs
    ],
    'documents': [
        ('signature',),                                    # electronic signature: the exchanges and row writes
        ('files',),                                        # documents, procedures, collections, attachments
        ('archive',),                                      # protocols, history, the physical archive
    ],
    'reports': [
        ('relatorios', 'boletim'),                         # report queries, workbooks and bulletins: no widgets
        ('cash',),                                         # the cash reports' filter state and section builders
        ('posting',),                                      # posting the cash day to the accounting system
        ('telas',),                                        # the report screens
    ],
    'partners': [
        ('convenios',),                                    # the partner network: reads, writes, reports: no widgets
        ('telas',),                                        # the partner screens
    ],
    'counterline': [
        ('recargas',),                                     # top-up sales: clients, log, booking, catalogue
        ('boletos', 'consignado'),                         # counter-business boletos and files, payroll loans
        ('telas',),                                        # the counter-line screens
    ],
    'integrations': [
        ('centercob', 'seguradoras'),                      # collection agency and insurer files: no widgets
        ('telas',),                                        # their screens
    ],
    'salesforce': [
        ('expediente', 'promocoes', 'metas'),              # working hours, promotions, goals: no widgets
        ('telas',),                                        # the sales force's screens
    ],
    'banking': [
        ('regras',),
        ('webapi',),
        ('.',),
    ],
}


def subarea_of(root, subsystem, path):
    """The sub-area of a file under root/subsystem ("." for a file in the subsystem folder itself)."""
    parts = os.path.relpath(path, os.path.join(root, subsystem)).split(os.sep)
    return parts[0] if len(parts) > 1 else '.'


def check_subareas(root, order=None, sources=None, deps=None, subareas=None):
    subareas = SUBAREAS if subareas is None else subareas
    rel = lambda p: os.path.relpath(p, root)
    problems = []
    for subsystem, levels in subareas.items():
        level = {area: n for n, names in enumerate(levels) for area in names}
        base = os.path.join(root, subsystem)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            if dirpath == base:
                for d in dirnames:
                    if d not in level:
                        problems.append(f'{subsystem}/{d}: sub-area not placed in the order of {subsystem}')
            for name in sorted(filenames):
                if not name.endswith(SOURCE_EXT):
                    continue
                path = os.path.join(dirpath, name)
                area = subarea_of(root, subsystem, path)
                if area not in level:
                    continue
                with open(path, encoding='utf-8', errors='replace') as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    header = None
                    for b in (os.path.dirname(path), root):
                        candidate = os.path.realpath(os.path.join(b, m.group(1)))
                        if os.path.isfile(candidate):
                            header = candidate
                            break
                    if header is None or not header.startswith(os.path.realpath(base) + os.sep):
                        continue
                    other = subarea_of(os.path.realpath(root), subsystem, header)
                    if other == area or other not in level:
                        continue
                    if level[other] >= level[area]:
                        line = text.count('\n', 0, m.start()) + 1
                        problems.append(f'{rel(path)}:{line}: {subsystem}/{area} includes {m.group(1)} of '
                                        f'{subsystem}/{other}, which is not below it')
    return problems


# ---------------------------------------------------------------------------------------------- local

# Screen files: the base name starts with one of these (a window, a frame, a page of a window) ...
SCREEN_PREFIXES = ('frm', 'frame', 'Pagina')
# ... or the file is window glue: it connects a window's pages and dialogs (ConexoesCobranca), drives a
# window from its own file (StatusContratoJanela) or holds members of the back office's queue window
# kept apart by area (FilaRotinasImpressao).
GLUE_PREFIXES = ('Conexoes', 'Fila')
GLUE_SUFFIXES = ('Janela',)
# ... or it connects the contract window's buttons to the dialogs they open, or it holds the parts the
# cash report screens share (their period, cashiers' list and loading notice).
GLUE_FILES = {'contracts/form/AcoesContrato.cpp', 'reports/telas/TelaDoCaixa.cpp'}
# The context itself: its declaration, its definition and TLocal's own members.
CONTEXT_FILES = {'core/Local.h', 'core/Geral.cpp', 'core/Geral_Consultas.cpp'}
# Folders where the context is at home: the program's start-up and the tests.
CONTEXT_FOLDERS = ('app/', 'tests/')
# Logic files that still reach for the context while their conversion is under way; the list
# empties as they take the session, TAvisos and the program's services as parameters.
LOCAL_PENDING = set()

LOCAL_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"core/Local\.h"', re.M)


def may_use_local(rel):
    """Whether a file (path relative to the root, with "/") may use the global context."""
    if rel in CONTEXT_FILES or rel in LOCAL_PENDING or rel.startswith(CONTEXT_FOLDERS):
        return True
    base = os.path.splitext(os.path.basename(rel))[0]
    return base.startswith(SCREEN_PREFIXES + GLUE_PREFIXES) or base.endswith(GLUE_SUFFIXES) or rel in GLUE_FILES


def local_uses(text):
    """Line numbers where the identifier Local is used or core/Local.h is included (comments and
    strings aside; a member called Local, after "." "->" or "::", is another name)."""
    lines = [text.count('\n', 0, m.start()) + 1 for m in LOCAL_INCLUDE.finditer(text)]
    pos, previous = 0, None
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if m.group('raw') is not None:
            end = text.find(')' + m.group('delim') + '"', m.end())
            pos = len(text) if end < 0 else end + len(m.group('delim')) + 2
            previous = '""'
            continue
        kind = m.lastgroup
        if kind == 'id' and m.group('id') == 'Local' and previous not in ('.', '->', '::'):
            lines.append(text.count('\n', 0, m.start()) + 1)
        if kind not in ('ws', 'lc', 'bc', 'pp'):
            previous = m.group(kind) if kind in ('id', 'op', 'other') else '""'
        pos = m.end()
    return sorted(set(lines))


def check_local(root, order=None, sources=None, deps=None):
    problems = []
    for path in sorted(tree_sources(root)):
        rel = os.path.relpath(path, root).replace(os.sep, '/')
        if may_use_local(rel):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            for line in local_uses(f.read()):
                problems.append(f'{rel}:{line}: the global context Local is for screens only; take the session, '
                                f'TAvisos or the program\'s services as parameters')
    return problems


# ---------------------------------------------------------------------------------------------- actions

# (screens are named with SCREEN_PREFIXES, as for the context above)
# Screens that still call procedures by themselves; each leaves the list when it moves to TAcao.
PENDING_ACTIONS = set()


def calls_of(text, name):
    """Lines where `name(` is called (qualified or not), comments and strings left out."""
    lines, pos, line, last = [], 0, 1, None
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if m.group('raw') is not None:
            end = text.find(')' + m.group('delim') + '"', m.end())
            end = len(text) if end < 0 else end + len(m.group('delim')) + 2
        else:
            end = m.end()
        kind = 'raw' if m.group('raw') is not None else m.lastgroup
        if kind == 'op' and m.group('op') == '(' and last == name:
            lines.append(line)
        if kind not in ('ws', 'lc', 'bc'):
            last = m.group('id') if kind == 'id' else None
        line += text.count('\n', pos, end)
        pos = end
    return lines


def check_actions(root, order, sources, deps):
    problems, seen = [], set()
    for path in sorted(tree_sources(root)):
        if not os.path.basename(path).startswith(SCREEN_PREFIXES):
            continue
        rel = os.path.relpath(path, root)
        with open(path, encoding='utf-8', errors='replace') as f:
            lines = calls_of(f.read(), 'executaProc')
        if rel in PENDING_ACTIONS:
            if lines:
                seen.add(rel)
            continue
        for n in lines:
            problems.append(f'{rel}:{n}: a screen calls executaProc; run the writes through TAcao '
                            '(core/AcaoDetalhe.h) or a logic function')
    for rel in sorted(PENDING_ACTIONS - seen):
        problems.append(f'{rel}: listed as pending but calls no procedure by itself any more; take it off the list')
    return problems


# ------------------------------------------------------------------------------------------------- menu

MENU_FILE = 'core/MenuPrincipal.cpp'
SCREEN_TABLE = 'core/MetadadosTelas.cpp'
# "class | caption | menu code | ..." lines of the screen table.
TABLE_ROW = re.compile(r'(?:^|R"\()(T\w+) \| [^|\n]*\| (\d+) \|', re.M)
OP_NAME = re.compile(r'constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;')
NUMBER = re.compile(r'(?<![\w.])(\d{5,9})(?![\w.])')


def named_codes(root):
    """Operation codes the project names: {code: where}, from the screen table's menu codes and the
    constants of every Operacoes*.h."""
    named = {}
    table = os.path.join(root, SCREEN_TABLE)
    if os.path.exists(table):
        with open(table, encoding='utf-8') as f:
            for m in TABLE_ROW.finditer(f.read()):
                named.setdefault(m.group(2), f'the screen table ({m.group(1)})')
    for path in sorted(tree_sources(root)):
        if re.match(r'Operacoes\w*\.h$', os.path.basename(path)):
            with open(path, encoding='utf-8') as f:
                for m in OP_NAME.finditer(f.read()):
                    named.setdefault(m.group(2), f'op::{m.group(1)}')
    return named


def menu_numbers(text):
    """(line, code) of every number the menu file writes, comments left out."""
    out = []
    for n, line in enumerate(text.split('\n'), 1):
        code = line.split('//', 1)[0]
        out.extend((n, m.group(1)) for m in NUMBER.finditer(code))
    return out


def check_menu(root, order=None, sources=None, deps=None):
    path = os.path.join(root, MENU_FILE)
    if not os.path.exists(path):
        return []
    named = named_codes(root)
    with open(path, encoding='utf-8') as f:
        numbers = menu_numbers(f.read())
    return [f'{MENU_FILE}:{n}: the code {code} is named by {named[code]}; write "*" or use the name'
            for n, code in numbers if code in named]

# ---------------------------------------------------------------------------------------------- circles

# Folders whose files include one another one way only: the back office's queue and its viewers (a viewer
# gives its request back through cpd::TFilaDoVisor), the contract window with its pages and dialogs (they
# reach the window through contrato::JanelaContrato or what the window hands them).
CIRCLE_FREE = ('backoffice/cpd', 'contracts/form')

CLASS_DECL = re.compile(r'^\s*(?:class|struct)\s+(?:\w+\s+)?(\w+)\s*(?:final\s*)?[:{]', re.M)
# A member's definition: at the start of a line, after its return type, `Class::name(`.
MEMBER_DEF = re.compile(r'^(?!return\b)(?:[\w:<>,*&]+[ \t]+[*&]*)*(\w+)::~?\w+[ \t]*\(', re.M)


def include_circles(root, folder):
    """The circles among the files under root/folder: lists of file nodes (paths without extension)."""
    base = os.path.join(root, folder)
    files = {}
    for dirpath, dirnames, filenames in os.walk(base):
        for name in filenames:
            if name.endswith(SOURCE_EXT):
                full = os.path.join(dirpath, name)
                with open(full, encoding='utf-8', errors='replace') as f:
                    files[os.path.relpath(full, root).replace(os.sep, '/')] = f.read()
    node = lambda rel: os.path.splitext(rel)[0]
    declared = {}
    for rel, text in files.items():
        if rel.endswith('.h'):
            for m in CLASS_DECL.finditer(text):
                declared.setdefault(m.group(1), node(rel))
    edges = defaultdict(set)
    for rel, text in files.items():
        # A source joins the headers whose classes' members it defines.
        owners = {node(rel)}
        if rel.endswith('.cpp'):
            owners |= {declared[m.group(1)] for m in MEMBER_DEF.finditer(text) if m.group(1) in declared}
        for m in INCLUDE.finditer(text):
            target = node(m.group(1))
            if target + '.h' in files:
                for o in owners:
                    if o != target:
                        edges[o].add(target)
    index, low, stack, on, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def check_circles(root, order=None, sources=None, deps=None, folders=CIRCLE_FREE):
    return [f'{folder}: a circle of includes: {" -> ".join(c)}' for folder in folders
            for c in include_circles(root, folder)]


CHECKS = {'layers': check_layers, 'names': check_names, 'subareas': check_subareas, 'local': check_local,
          'acoes': check_actions, 'menu': check_menu,
          'circulos': check_circles}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CHECKS:
        sys.exit(__doc__)
    root, order, sources, deps = read_map(sys.argv[2])
    problems = CHECKS[sys.argv[1]](root, order, sources, deps)
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} problem(s)')
        return 1
    print('ok')
    return 0


if __name__ == '__main__':
    sys.exit(main())
