#!/usr/bin/env python3
"""The structure checks find what they must, and nothing else."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
import check_structure as cs  # noqa: E402


class NamesKeptToItself(unittest.TestCase):
    CASES = [
        ('anonymous namespace function', 'namespace { int f(int a) { return a; } }', {'f'}),
        ('static variable with a brace in its text', 'static const char *k = "{";', {'k'}),
        ('raw string', 'static const char *q = R"x(a { b; })x";\nint g();', {'q'}),
        ('constexpr', 'constexpr int kN = 3;', {'kN'}),
        ('inline constexpr is shared', 'inline constexpr int kM = 1;', set()),
        ('member definition', 'int A::f() { static int n = 0; return n; }', set()),
        ('class and its static member', 'class C { static int x; };', set()),
        ('struct in an anonymous namespace', 'namespace { struct Par { int a; }; }', {'Par'}),
        ('enum and its constants', 'namespace { enum Cor { Azul = 1, Verde }; }', {'Cor', 'Azul', 'Verde'}),
        ('function named in capitals', 'namespace { QString L(const char *s) { return s; } }', {'L'}),
        ('macro at namespace scope', 'TEST(A, B) { int x = 1; }', set()),
        ('named namespace', 'namespace n { int g(); int g() { return 0; } }', set()),
        ('static template function', 'template <typename T> static T um() { return T(1); }', {'um'}),
        ('alias in an anonymous namespace', 'namespace { using Lista = QList<int>; }', {'Lista'}),
        ('default argument in braces, then another function',
         'namespace { void monta(int a, const QVariantMap &p = {}) { f(p); }\nint dataDe() { return 1; } }',
         {'monta', 'dataDe'}),
        ('variable with a braced initialiser', 'namespace { const QStringList kCols{"a", "b"}; }', {'kCols'}),
    ]

    def test_cases(self):
        for what, code, names in self.CASES:
            with self.subTest(what):
                self.assertEqual(cs.internal_names(code), names)


class Layers(unittest.TestCase):
    def tree(self, files, deps):
        """A source tree with targets low (core/low) and high (admin), high linking low."""
        root = tempfile.mkdtemp()
        self.addCleanup(lambda: __import__('shutil').rmtree(root))
        lines = [f'root {root}', 'target low', 'target high']
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
            if path.startswith('core/low/'):
                lines.append(f'src low {root}/{path}')
            elif path.startswith('admin/'):
                lines.append(f'src high {root}/{path}')
        lines += [f'dep {a} {b}' for a, b in deps]
        with open(os.path.join(root, 'map.txt'), 'w') as f:
            f.write('\n'.join(lines) + '\n')
        return cs.read_map(os.path.join(root, 'map.txt'))

    def problems(self, files, deps=(('high', 'low'),)):
        return cs.check_layers(*self.tree(files, deps))

    def test_downward_include_is_allowed(self):
        self.assertEqual(self.problems({'core/low/a.h': '', 'admin/x/b.cpp': '#include "core/low/a.h"\n'}), [])

    def test_upward_include_is_refused(self):
        p = self.problems({'core/low/a.cpp': '\n#include "admin/x/b.h"\n', 'admin/x/b.h': ''})
        self.assertEqual(len(p), 1)
        self.assertIn('core/low/a.cpp:2: low includes admin/x/b.h of high', p[0])

    def test_source_of_no_target(self):
        p = self.problems({'core/low/a.h': '', 'core/solto/c.cpp': ''})
        self.assertEqual(p, ['core/solto/c.cpp: belongs to no target'])

    def test_link_to_a_later_target(self):
        p = self.problems({'core/low/a.h': ''}, deps=(('low', 'high'),))
        self.assertIn('low links high, which is defined after it (a higher layer)', p)



class LocalOnlyInScreens(unittest.TestCase):
    USES = [
        ('member call', 'void f() { Local->MSG_OK("x"); }', [1]),
        ('dereferenced', 'void f() {\n  g(*Local);\n}', [2]),
        ('passed as the last argument', 'void f() { g(1, Local); }', [1]),
        ('passed as the first argument', 'void f() { g(Local, 1); }', [1]),
        ('include', '#include "core/Local.h"\nint x;', [1]),
        ('other names and members', 'TLocal t; int idLocal; void f() { a.Local = 1; b->Local(); c::Local(); }', []),
        ('comments and texts', '// Local->x\nconst char *s = "Local->y"; /* *Local */', []),
    ]

    def test_uses(self):
        for what, code, lines in self.USES:
            with self.subTest(what):
                self.assertEqual(cs.local_uses(code), lines)

    FILES = [
        ('admin/x/frmCadX.cpp', True), ('admin/x/frameX.cpp', True), ('contracts/form/paginas/PaginaX.cpp', True),
        ('contracts/status/StatusJanela.cpp', True), ('contracts/cobranca/ConexoesX.cpp', True),
        ('core/Geral.cpp', True), ('app/main.cpp', True), ('tests/x/test_x.cpp', True),
        ('admin/x/RegraX.cpp', False), ('core/Geral_Relatorio.cpp', False), ('core/GuardaExpediente.h', False),
        ('admin/x/informacoesfrm.cpp', False),
    ]

    def test_screen_files(self):
        for rel, allowed in self.FILES:
            with self.subTest(rel):
                self.assertEqual(cs.may_use_local(rel), allowed)

    def test_tree(self):
        root = tempfile.mkdtemp()
        self.addCleanup(lambda: __import__('shutil').rmtree(root))
        files = {'admin/x/frmX.cpp': 'void f() { Local->A(); }', 'admin/x/Regra.cpp': '\nvoid f() { g(*Local); }',
                 'admin/x/Regra.h': 'int idLocal;'}
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        problems = cs.check_local(root)
        self.assertEqual(len(problems), 1)
        self.assertTrue(problems[0].startswith('admin/x/Regra.cpp:2: '), problems[0])


class Actions(unittest.TestCase):
    def problems(self, files, pending=None):
        root = tempfile.mkdtemp()
        self.addCleanup(lambda: __import__('shutil').rmtree(root))
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        saved = cs.PENDING_ACTIONS
        cs.PENDING_ACTIONS = set(pending or ())
        try:
            return cs.check_actions(root, [], {}, {})
        finally:
            cs.PENDING_ACTIONS = saved

    CASES = [
        ('qualified call in a screen', 'contracts/x/frmA.cpp', 'void f()\n{\n    db::executaProc(QStringLiteral("SPX"), {});\n}', [3]),
        ('unqualified call in a page', 'contracts/x/PaginaB.cpp', 'using namespace db;\nvoid f() { executaProc("SPX", {}); }', [2]),
        ('call in a frame', 'registries/frameC.cpp', 'int x;\nauto r = db::executaProc (n, a);', [2]),
        ('a header of a screen', 'admin/frmD.h', 'inline void g() { db::executaProc(n, a); }', [1]),
        ('through the action', 'contracts/x/frmE.cpp', 'ExecutaAcaoDetalhe([](TAcao &a) { a.proc(n, args); });', []),
        ('only in a comment or text', 'contracts/x/frmF.cpp',
         '// db::executaProc(x)\n/* executaProc( */ const char *t = "executaProc(";', []),
        ('a logic file may call it', 'contracts/x/Regras.cpp', 'db::executaProc(n, a);', []),
        ('a name that merely contains it', 'contracts/x/frmG.cpp', 'minhaexecutaProc(1); sp.executa(a);', []),
    ]

    def test_cases(self):
        for what, path, code, lines in self.CASES:
            with self.subTest(what):
                p = self.problems({path: code})
                self.assertEqual([int(x.split(':')[1]) for x in p], lines, p)
                for x in p:
                    self.assertIn('TAcao', x)

    def test_pending_list(self):
        files = {'contracts/form/frmJanela.cpp': 'db::executaProc(n, a);', 'contracts/x/frmOutra.cpp': 'int x;'}
        self.assertEqual(self.problems(files, {'contracts/form/frmJanela.cpp'}), [])
        # a pending file that no longer calls is reported, so the list only shrinks
        p = self.problems(files, {'contracts/form/frmJanela.cpp', 'contracts/x/frmOutra.cpp'})
        self.assertEqual(len(p), 1)
        self.assertIn('contracts/x/frmOutra.cpp: listed as pending', p[0])
        # every screen of the tree already runs its writes through the action
        self.assertEqual(cs.PENDING_ACTIONS, set())


class CirclesOfIncludes(unittest.TestCase):
    """A queue and its viewer: the viewer's source defines the frame's members and includes the queue,
    whose source includes the frame. Through an interface the frame owns, the circle opens."""

    def tree(self, files):
        root = tempfile.mkdtemp()
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        return root

    BASE = {
        'a/cpd/Visor.h': '#pragma once\n#include "a/cpd/Entrega.h"\nclass TVisor {\n    void fecha();\n};\n',
        'a/cpd/Entrega.h': '#pragma once\nstruct TEntrega { int id; };\nclass TFilaDoVisor { public: virtual void volta() = 0; };\n',
        'a/cpd/frmFila.h': '#pragma once\n#include "a/cpd/Entrega.h"\nclass TFila : public TFilaDoVisor {\n    void volta() override;\n};\n',
        'a/cpd/frmFila.cpp': '#include "a/cpd/frmFila.h"\n#include "a/cpd/Visor.h"\nvoid TFila::volta() { TVisor v; }\n',
        'a/outra/frmFila.h': '#pragma once\n',
    }

    def test_cases(self):
        cases = [
            ('the viewer includes the queue',
             {'a/cpd/frmVisor.cpp': '#include "a/cpd/Visor.h"\n#include "a/cpd/frmFila.h"\n\nvoid TVisor::fecha()\n{\n    TFila::Volta();\n}\n'},
             [['a/cpd/Visor', 'a/cpd/frmFila']]),
            ('the viewer goes through the interface',
             {'a/cpd/frmVisor.cpp': '#include "a/cpd/Visor.h"\n\nvoid TVisor::fecha()\n{\n    TFila::Volta();\n}\n'},
             []),
            ('a call of another class\'s member inside a body is no definition',
             {'a/cpd/Outro.cpp': '#include "a/cpd/frmFila.h"\nvoid f()\n{\n    TVisor::fecha();\n}\n'},
             []),
        ]
        for what, extra, circles in cases:
            with self.subTest(what):
                root = self.tree({**self.BASE, **extra})
                self.assertEqual(cs.include_circles(root, 'a/cpd'), circles)
                problems = cs.check_circles(root, folders=('a/cpd',))
                self.assertEqual(len(problems), len(circles), problems)


class MenuCodesNamedOnce(unittest.TestCase):
    def test_tree(self):
        root = tempfile.mkdtemp()
        self.addCleanup(lambda: __import__('shutil').rmtree(root))
        files = {
            'core/MetadadosTelas.cpp': 'R"(TfrmCadA | Cadastro A | 102010000 | 102010000 | 0 0 0\n)"',
            'contracts/contrato/OperacoesContrato.h': 'namespace op { constexpr int Abre = 102031000; }',
            'core/MenuPrincipal.cpp': '\n'.join([
                'A | 102010000 | TfrmCadA',            # 1: the table holds it
                'B | * | TfrmCadA',                    # 2: fine
                'C | 105030000 | TfrmNaoFeita',        # 3: a screen not built yet: fine
                'item("D", 102031000, "@Contrato"),',  # 4: an op name holds it
                '// 102031000 in a comment',           # 5: fine
                'QSize(1366, 768); op::Abre',          # 6: small numbers and names: fine
            ]),
        }
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        problems = cs.check_menu(root)
        self.assertEqual([int(p.split(':')[1]) for p in problems], [1, 4], problems)
        self.assertIn('the screen table (TfrmCadA)', problems[0])
        self.assertIn('op::Abre', problems[1])


if __name__ == '__main__':
    unittest.main()
