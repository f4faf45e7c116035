// The after-sales report screens through their widgets: the dependent lists, the date checks, the preview's
// text and the analytic workbook read back with openpyxl.
#include "tests/aftersales/FixtureRelPosVenda.h"

#include "aftersales/telas/frmImpAtendimentoPosVenda.h"
#include "aftersales/telas/frmImpAtendimentoPosVendaSintetico.h"
#include "aftersales/telas/frmImpAtualizacaoFones.h"
#include "aftersales/telas/frmImpNotasAtendimento.h"
#include "aftersales/telas/frmImpProdutividadeTeleMarketing.h"
#include "aftersales/telas/frmListaContatoCliente.h"
#include "core/office/Planilha.h"
#include "tests/support/Peers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

using testsupport::MessageRecorder;

namespace {

class TelasPosVenda : public testsupport::FixtureRelPosVenda {
protected:
    template <class T> std::unique_ptr<T> abre()
    {
        auto f = std::make_unique<T>();
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        return f;
    }
    static QStringList itens(const QListWidget *l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
    static QStringList itens(const QComboBox *c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
    static void marca(QListWidget *l, const QString &texto)
    {
        const auto achados = l->findItems(texto, Qt::MatchExactly);
        ASSERT_EQ(achados.size(), 1) << texto.toStdString();
        achados.first()->setCheckState(Qt::Checked);
    }
    static void escolhe(QComboBox *c, const QString &texto)
    {
        c->setCurrentIndex(c->findText(texto));
        emit c->activated(c->currentIndex());
    }
};

} // namespace

// Checking a regional narrows the administrative branches (active ones) and the branches (seen ones, deactivated
// included); a wrong date is told and focused; only the audit start sets no audit period.
TEST_F(TelasPosVenda, AnalyticListsDatesAndPreview)
{
    venda(1, 8001, 10, "2026-03-05", 1, "SSSSSN");
    venda(2, 8002, 11, "2026-03-06", 1, "SSSSSS", 501, "2026-03-20");
    // a seller with an active career, for the sellers' list
    sql("insert into dbFolha.folCargo (idCargo, nmCargo) overriding system value values (400, 'VENDEDOR');"
        "insert into dbFolha.folCarreira (idFuncionario, idCargo, idFilial, dtInicio) values (501, 400, 10, '2025-01-01')");
    auto f = abre<TfrmImpAtendimentoPosVenda>();
    EXPECT_EQ(itens(f->clbRegional), (QStringList{"NORTE", "SUL"}));
    EXPECT_EQ(itens(f->clbFilial), (QStringList{"LOJA CENTRO", "LOJA D'OESTE", "LOJA PRAIA"}));
    marca(f->clbRegional, QStringLiteral("NORTE"));
    EXPECT_EQ(itens(f->clbFilialAdm), (QStringList{"ADM NORTE"}));
    EXPECT_EQ(itens(f->clbFilial), (QStringList{"LOJA CENTRO", "LOJA D'OESTE"}));
    // a check of a seller refills the branch lists and drops their checks
    ASSERT_EQ(f->clbFuncionario->count(), 1);
    marca(f->clbFilial, QStringLiteral("LOJA CENTRO"));
    f->clbFuncionario->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(ui::MarcadosClb(f->clbFilial).isEmpty());
    f->clbFuncionario->item(0)->setCheckState(Qt::Unchecked);
    // the box of the regionals checks them all and refills
    f->chkRegional->click();
    EXPECT_EQ(itens(f->clbFilialAdm), (QStringList{"ADM NORTE", "ADM SUL"}));
    f->chkRegional->click();

    const struct { QLineEdit *edt; const char *texto; } erradas[] = {{f->edtDtVendaAte, "31/02/2026"}, {f->edtDtAuditoriaDe, "45/03/2026"}};
    for (const auto &e : erradas) {
        f->edtDtVendaDe->setText("01/03/2026");
        f->edtDtVendaAte->setText("31/03/2026");
        f->edtDtAuditoriaDe->clear();
        f->edtDtAuditoriaAte->clear();
        e.edt->setText(QString::fromLatin1(e.texto));
        mensagens.clear();
        texto.clear();
        f->btnVisualizar->click();
        EXPECT_EQ(mensagens.last(), QStringLiteral("A data digitada é inválida.")) << e.texto;
        EXPECT_EQ(mensagens.messages.last().kind, MessageSink::Kind::Info);
        EXPECT_EQ(f->focusWidget(), e.edt) << e.texto;
        EXPECT_TRUE(texto.isEmpty());
    }
    f->edtDtAuditoriaDe->setText("20/03/2026");
    f->btnVisualizar->click();
    EXPECT_TRUE(texto.contains("8001"));
    EXPECT_TRUE(texto.contains("8002"));
    EXPECT_TRUE(texto.contains("TODAS AS REGIONAIS"));
    EXPECT_TRUE(texto.contains("Atendimentos Pós Venda - Resumo"));
    f->edtDtAuditoriaAte->setText("20/03/2026");
    f->btnVisualizar->click();
    EXPECT_FALSE(texto.contains("8001"));
    EXPECT_TRUE(texto.contains("8002"));
}

// The workbook: a block per branch with its title, headings, one row per call with the answer in capitals (only
// a to z), a line break and the observation, red unless "Sim", and the "TOTAIS" row.
TEST_F(TelasPosVenda, AnalyticWorkbook)
{
    venda(1, 8001, 10, "2026-03-05", 1, "SSSSSN");
    venda(2, 8002, 10, "2026-03-06", 1, "SNSSS");
    venda(3, 8003, 11, "2026-03-07", 1, "SSSSSS");
    auto f = abre<TfrmImpAtendimentoPosVenda>();
    f->edtDtVendaDe->setText("01/03/2026");
    f->edtDtVendaAte->setText("31/03/2026");
    const QString xlsx = dir.filePath(QStringLiteral("analitico.xlsx"));
    f->AbrePlanilha = [&](office::PastaDeTrabalho &p) { p.salvar(xlsx); };
    f->btnExcel->click();
    QProcess py;
    py.start(testsupport::systemPython(),
             {QStringLiteral("-c"),
              QStringLiteral("import openpyxl, sys\n"
                             "ws = openpyxl.load_workbook(sys.argv[1])['Analitico']\n"
                             "for row in ws.iter_rows(min_row=1, max_row=ws.max_row, values_only=True):\n"
                             "    print('|'.join('' if v is None else repr(v) for v in row))\n"
                             "print('cores', ws['E9'].font.color.rgb, ws['J9'].font.color.rgb, ws['F10'].font.color.rgb)\n"
                             "print('fonte', ws['A1'].font.name, ws['A1'].font.b, ws['A1'].font.sz, ws.page_setup.paperSize)\n"),
              xlsx});
    py.waitForFinished(30000);
    const QStringList l = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(l.size(), 16) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.at(0).startsWith(QStringLiteral("'Pós Venda - Analítico'")));
    EXPECT_TRUE(l.at(1).startsWith(QStringLiteral("'Vendas: De 01/03/2026 até 31/03/2026'")));
    EXPECT_TRUE(l.at(2).startsWith(QStringLiteral("'Regional: TODAS AS REGIONAIS'")));
    EXPECT_TRUE(l.at(6).startsWith(QStringLiteral("'LOJA CENTRO'")));
    EXPECT_TRUE(l.at(7).startsWith(QStringLiteral("'Contrato'|'Finalizado'|'Atendente'|'Obs. Operador'|'Nome Confere?'")));
    // row 9: the first call; its sixth answer "Não" with its observation (the workbook's XML keeps the line
    // break as a line feed)
    EXPECT_TRUE(l.at(8).startsWith(QStringLiteral("'8001'|'05/03/2026'|'ATENDENTE UM'|'NOTA 1'|'SIM\\n'"))) << l.at(8).toStdString();
    EXPECT_TRUE(l.at(8).endsWith(QStringLiteral("|'NãO\\nOBS 1.6'"))) << l.at(8).toStdString();
    // row 10: the second call; no sixth answer
    EXPECT_TRUE(l.at(9).contains(QStringLiteral("|'NãO\\nOBS 2.2'|"))) << l.at(9).toStdString();
    EXPECT_TRUE(l.at(9).endsWith(QStringLiteral("'SIM\\n'|''"))) << l.at(9).toStdString();
    EXPECT_TRUE(l.at(10).startsWith(QStringLiteral("'TOTAIS'|'Registros: 2'|'Sim: 9'|'Não: 2'"))) << l.at(10).toStdString();
    EXPECT_TRUE(l.at(12).startsWith(QStringLiteral("'LOJA PRAIA'")));
    EXPECT_TRUE(l.contains(QStringLiteral("cores FF000000 FFFF0000 FFFF0000"))) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("fonte Tahoma True 14.0 9"))) << l.join(u'\n').toStdString();
}

// The synthetic screen opens on the server date and counts by status.
TEST_F(TelasPosVenda, SyntheticScreen)
{
    sql("insert into cpdSolicitacao (idSolicitacao, idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao,"
        " dtSolicitacao, dtAtendida) overriding system value values (1, 601, 10, 9100, 1, 1, '2026-03-01', '2026-03-02')");
    venda(1, 6001, 10, "2026-03-05", 1);
    venda(2, 6001, 10, "2026-03-06", 0);
    sql("update comVenda set idSolicitacao = 1");
    auto f = abre<TfrmImpAtendimentoPosVendaSintetico>();
    EXPECT_EQ(f->edtDtVendaDe->text(), f->edtDtVendaAte->text());
    f->edtDtVendaDe->setText("01/03/2026");
    f->edtDtVendaAte->setText("31/03/2026");
    f->btnVisualizar->click();
    EXPECT_TRUE(texto.contains("AUDITADO")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Não Atendida")));
    EXPECT_TRUE(texto.contains("Regional: TODAS AS REGIONAIS"));
}

// The contact list: the regional narrows both lower combos; a deactivated branch is offered and listed; a quote
// in the branch's name reaches the report.
TEST_F(TelasPosVenda, ContactList)
{
    auto f = abre<TfrmListaContatoCliente>();
    EXPECT_EQ(itens(f->cbbFilial), (QStringList{"-- TODAS AS FILIAIS --", "LOJA CENTRO", "LOJA D'OESTE", "LOJA PRAIA"}));
    escolhe(f->cbbRegional, QStringLiteral("NORTE"));
    EXPECT_EQ(itens(f->cbbFilialAdm), (QStringList{"-- TODAS AS FILIAIS ADM. --", "ADM NORTE"}));
    EXPECT_EQ(itens(f->cbbFilial), (QStringList{"-- TODAS AS FILIAIS --", "LOJA CENTRO", "LOJA D'OESTE"}));
    f->btnVisualizar->click();
    EXPECT_TRUE(texto.contains("6001"));
    EXPECT_TRUE(texto.contains("6002"));
    EXPECT_TRUE(texto.contains("(85) 3333-0002"));
    EXPECT_FALSE(texto.contains("6003"));      // payment status 3
    EXPECT_FALSE(texto.contains("6004"));      // branch not seen
    escolhe(f->cbbFilial, QStringLiteral("LOJA D'OESTE"));
    f->btnVisualizar->click();
    EXPECT_TRUE(texto.contains("Filial: LOJA D'OESTE"));
    EXPECT_FALSE(texto.contains("6001"));
}

// Ratings and productivity: the wrong date gets the focus with the screen's message.
TEST_F(TelasPosVenda, RatingsAndProductivityDates)
{
    auto n = abre<TfrmImpNotasAtendimento>();
    EXPECT_EQ(n->cbbFuncionario->itemText(0), QStringLiteral("-- TODOS OS FUNCIONÁRIOS --"));
    auto p = abre<TfrmImpProdutividadeTeleMarketing>();
    const struct { QLineEdit *ini, *fim; QPushButton *btn; QWidget *janela; bool erraFim; const char *msg; } casos[] = {
        {n->edtInicio, n->edtFim, n->btnVisualizar, n.get(), false, "Data Incial inválida, verifique"},
        {n->edtInicio, n->edtFim, n->btnVisualizar, n.get(), true, "Data Final inválida, verifique"},
        {p->edtInicio, p->edtFim, p->btnVisualizar, p.get(), true, "Data inválida, verifique"},
    };
    for (const auto &c : casos) {
        c.ini->setText("01/03/2026");
        c.fim->setText("31/03/2026");
        QLineEdit *errada = c.erraFim ? c.fim : c.ini;
        errada->setText("32/03/2026");
        texto.clear();
        c.btn->click();
        EXPECT_EQ(mensagens.last(), QString::fromUtf8(c.msg));
        EXPECT_EQ(c.janela->focusWidget(), errada) << c.msg;
        EXPECT_TRUE(texto.isEmpty());
    }
    p->edtFim->setText("31/03/2026");
    p->btnVisualizar->click();
    EXPECT_TRUE(texto.contains("Tele Marketing")) << texto.toStdString();
}

// SMS updates: the hour filter switches the masks keeping the dates; the end minute is included; inactive users
// are not offered; the branch list follows the administrative branches checked now.
TEST_F(TelasPosVenda, PhoneUpdatesScreen)
{
    sql("insert into cntAtualizacaoContatoSms (idContrato, idPessoa, idUsuario, cdFone, dtRegistro) values"
        " (601, 7001, 9101, '85999990001', '2026-03-10 10:30:59'), (601, 7001, 9101, '85999990002', '2026-03-10 10:31:00')");
    auto f = abre<TfrmImpAtualizacaoFones>();
    EXPECT_FALSE(itens(f->clbUsuario).join(u',').contains(QStringLiteral("atend2")));
    EXPECT_TRUE(itens(f->clbUsuario).join(u',').contains(QStringLiteral("atend1")));
    EXPECT_FALSE(itens(f->clbFilial).contains(QStringLiteral("LOJA D'OESTE")));      // active branches only
    marca(f->clbFilialAdm, QStringLiteral("ADM SUL"));
    EXPECT_EQ(itens(f->clbFilial), (QStringList{"LOJA PRAIA"}));
    f->clbFilialAdm->item(f->clbFilialAdm->row(f->clbFilialAdm->findItems("ADM SUL", Qt::MatchExactly).first()))
        ->setCheckState(Qt::Unchecked);
    f->EdtDtIni->setText("10/03/2026");
    f->EdtDtFim->setText("10/03/2026");
    f->chkFiltrarHora->click();
    EXPECT_TRUE(f->EdtDtIni->text().startsWith("10/03/2026"));
    f->EdtDtIni->setText("10/03/2026 10:00");
    f->EdtDtFim->setText("10/03/2026 10:30");
    f->btnVisualiza->click();
    EXPECT_TRUE(texto.contains("(85) 99999-0001")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("(85) 99999-0002"));
    EXPECT_TRUE(texto.contains("entre 10/03/2026 10:00 e 10/03/2026 10:30"));
    f->chkFiltrarHora->click();
    EXPECT_EQ(f->EdtDtFim->text(), QStringLiteral("10/03/2026"));
    f->EdtDtFim->setText("99/03/2026");
    f->btnVisualiza->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("A Data Final digitada é inválida!"));
    EXPECT_EQ(f->focusWidget(), f->EdtDtFim);
}
