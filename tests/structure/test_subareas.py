#!/usr/bin/env python3
"""The sub-area order of a subsystem: includes go only down the declared levels."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
import check_structure as cs  # noqa: E402

ORDER = {'contracts': [('contrato',), ('status', 'cobranca'), ('form',)]}


class SubAreas(unittest.TestCase):
    def problems(self, files, order=ORDER):
        root = os.path.realpath(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, root)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        return cs.check_subareas(root, subareas=order)

    def test_cases(self):
        base = {'contracts/contrato/Gravacao.h': '', 'contracts/form/frmJanela.h': '',
                'contracts/status/Status.h': '', 'contracts/cobranca/Cobranca.h': '', 'core/ui/Avisos.h': ''}
        cases = [
            ('down a level', 'contracts/status/Status.cpp', '#include "contracts/contrato/Gravacao.h"\n', []),
            ('own sub-area', 'contracts/form/frmOutra.cpp', '#include "contracts/form/frmJanela.h"\n', []),
            ('another subsystem', 'contracts/contrato/Gravacao.cpp', '#include "core/ui/Avisos.h"\n', []),
            ('relative to the file', 'contracts/form/x/Pagina.cpp', '#include "../frmJanela.h"\n', []),
            ('a sub-area including the window', 'contracts/status/Janela.cpp',
             '\n#include "contracts/form/frmJanela.h"\n',
             ['contracts/status/Janela.cpp:2: contracts/status includes contracts/form/frmJanela.h of '
              'contracts/form, which is not below it']),
            ('the lowest including one above', 'contracts/contrato/Gravacao.cpp', '#include "contracts/status/Status.h"\n',
             ['contracts/contrato/Gravacao.cpp:1: contracts/contrato includes contracts/status/Status.h of '
              'contracts/status, which is not below it']),
            ('sideways on the same level', 'contracts/cobranca/Cobranca.cpp', '#include "contracts/status/Status.h"\n',
             ['contracts/cobranca/Cobranca.cpp:1: contracts/cobranca includes contracts/status/Status.h of '
              'contracts/status, which is not below it']),
        ]
        for what, path, text, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.problems({**base, path: text}), expected)

    def test_an_unplaced_sub_area_is_refused(self):
        p = self.problems({'contracts/contrato/a.h': '', 'contracts/nova/b.cpp': '#include "contracts/contrato/a.h"\n'})
        self.assertEqual(p, ['contracts/nova: sub-area not placed in the order of contracts'])


if __name__ == '__main__':
    unittest.main()
