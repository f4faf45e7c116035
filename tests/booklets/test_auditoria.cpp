// The audit of settled fees: the scanned codes decoded, the plan and cemetery audit screens driven by
// their barcode field, the server's refusals, the summary, and the manual audit by invoice.
#include "booklets/auditoria/Auditoria.h"
#include "booklets/codigobarras/LeituraAuditoria.h"
#include "booklets/telas/frmAuditoriaDeMensalidades.h"
#include "booklets/telas/frmAuditoriaDeMensalidades_Preparar.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Shown when a code was accepted but matches no listed invoice. Where the code also draws a
// message of its own, that one comes first.
const QString kNaoEncontrada = QStringLiteral("A fatura não foi encontrada na Relação das Faturas Baixadas");

TEST(LeituraAuditoria, PlanAndCemeteryCodes)
{
    using codigobarras::LeAuditoriaCemiterio;
    using codigobarras::LeAuditoriaPlano;
    // The expected values show how the digits divide. 01000123052024 is 01, contract 000123,
    // 05/2024; the 16-digit form gives the contract eight digits. 110000045001 is 11, number
    // 0000045, reference 001. A format error and a warning are separate results, and both leave
    // contract and reference empty. The texts are compared exactly, down to the missing blank in
    // one "ERRO:O".
    const struct { const char *codigo; bool cemiterio; const char *erro, *aviso, *contrato, *ref; bool boleto; } casos[] = {
        {"01000123052024", false, "", "", "123", "05/2024", false},
        {"0100001234052024", false, "", "", "1234", "05/2024", false},
        {"012345678901234", false, "ERRO: O código de barras deve ter 14, 16, ou 44 caracteres!", "", "", "", false},
        {"0100012305202X", false, "ERRO: O código de barras deve conter somente números!", "", "", "", false},
        {"34191790010104351004791020150008291070026000", false, "", "", "", "", true},
        {"1", true, "ERRO: O tamanho do código de barras é inválido!", "", "", "", false},
        {"10A00123052024", true, "ERRO: O código de barras deve conter somente números!", "", "", "", false},
        {"10000123052024", true, "", "", "123", "05/2024", false},
        {"0100000123052024", true, "", "", "123", "05/2024", false},
        {"110000045001", true, "", "", "45", "001", false},
        {"120000045002", true, "", "", "45", "002", false},
        {"12000004500201", true, "", "ERRO: O tamanho do código de barras deve conter 12 caracteres!", "", "", false},
        {"11000004500201", true, "", "ERRO:O tamanho do código de barras deve conter 12 caracteres!", "", "", false},
        {"1000012305202", true, "", "ERRO: O tamanho do código de barras deve conter 14 caracteres!", "", "", false},
        {"34191790010104351004791020150008291070026000", true, "", "", "", "", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        // The same 44-digit code goes to both readers: the plan one flags it as a bank boleto,
        // while the cemetery one returns no flag, no message and no contract.
        const auto r = c.cemiterio ? LeAuditoriaCemiterio(QLatin1String(c.codigo)) : LeAuditoriaPlano(QLatin1String(c.codigo));
        EXPECT_EQ(r.erroFormato, QString::fromUtf8(c.erro));
        EXPECT_EQ(r.aviso, QString::fromUtf8(c.aviso));
        EXPECT_EQ(r.cdContrato, QLatin1String(c.contrato));
        EXPECT_EQ(r.cdReferencia, QLatin1String(c.ref));
        EXPECT_EQ(r.boletoBancario, c.boleto);
    }
}

// Sets up two plan contracts, 123 (id 1) and 456 (id 2), a cashier 50 who receives the payments,
// and two more users. Tests create paid invoices with paga(), open a screen with abre(), scan with
// le(), and then check both the stored row with auditada() and the screen's summary with
// linhaResumo().
class Auditoria : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) overriding system value"
            " values (1, 'Adm Centro')");
        sql("insert into tbgFilial (idFilial, nmFilial, idFilialAdministrativa) overriding system value values (1, 'Matriz', 1)");
        sql("insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) overriding system value values"
            " (701, 'Maria da Silva', '52998224725', true), (702, 'João Souza', '52998224725', true)");
        sql("insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao) overriding system value"
            " values (1, 123, 701, 1, '2020-01-01'), (2, 456, 702, 1, '2020-01-01')");
        sql("insert into cntServico (idServico, dsServico, vlServico) overriding system value values"
            " (901, 'PLANO OURO', 50), (902, 'PLANO PRATA', 30)");
        entraComo(50, QStringLiteral("CAIXA1"), {});
        entraComo(61, QStringLiteral("OUTRO"), {104270000});
        // AUDITOR enters last, and the id returned here is the one the tests expect in
        // idUsuarioAudita after a scan. User 61 stands for another session's auditor.
        auditor = entraComo(60, QStringLiteral("AUDITOR"), {104270000, 106400010});
        sql("update segUsuario set idFilial = 1 where idPessoa in (60, 61)");
    }

    // A settled invoice of the cashier 50, paid today, with one service line.
    int paga(int contrato, const char *ref, const char *valor, int servico, int tipo = 2)
    {
        // Takes the contract's id, not its code: 1 means code 123. The amount is used twice, so
        // the invoice is paid in full. Payment today by person 50 is what brings it inside the
        // filter that abre() sets.
        const int f = ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlPago,"
                                                " dtPago, idPessoaBaixa, idFilialBaixa, idTipoFatura, flPlano)"
                                                " values (:c, :r, current_date, cast(:v as numeric), cast(:v as numeric),"
                                                " localtimestamp, 50, 1, :t, true) returning idFatura"),
                                 {{QStringLiteral("c"), contrato}, {QStringLiteral("r"), QLatin1String(ref)},
                                  {QStringLiteral("v"), QLatin1String(valor)}, {QStringLiteral("t"), tipo}})
                          .toInt();
        // Zero means no service line, as for migration and cemetery invoices. The line's own
        // amounts are 0, yet the summary shows 12.34 and 10.00 under the service, so its figures
        // don't come from here.
        if (servico)
            sql(QStringLiteral("insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago) values (%1, %2, 0, 0)")
                    .arg(f)
                    .arg(servico));
        return f;
    }
    // The filter has to be set before show(), since the tests read the list right after it without
    // any further step.
    void abre(TfrmAuditoriaDeMensalidades &f)
    {
        f.Filtro.dtIni = f.Filtro.dtFim = QDate::currentDate();
        f.Filtro.idUsuario = 50;
        f.show();
    }
    // Does what a scanner does: puts the code in the field and ends it with Return. sendEvent runs
    // the handler before it returns, so messages, list and database can be checked on the next
    // line.
    void le(TfrmAuditoriaDeMensalidades &f, const QString &codigo)
    {
        f.EdtCdBarras->setText(codigo);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(f.EdtCdBarras, &enter);
    }
    // Joins both audit columns in one text, so a half-written audit can't pass: "60 true" would
    // mean user 60 and a date set, "- false" neither of them.
    QString auditada(int idFatura)
    {
        return ownerValue(QStringLiteral("select coalesce(idUsuarioAudita::text, '-') || ' ' || (dtAuditada is not null)::text"
                                         " from cntFatura where idFatura = :f"),
                          {{QStringLiteral("f"), idFatura}})
            .toString();
    }
    // The five columns are the label, the count and amount audited, then the count and amount
    // still open. Row i must exist, because the item is used without a null check.
    static QStringList linhaResumo(QTreeWidget *l, int i)
    {
        QStringList t;
        for (int c = 0; c < 5; ++c)
            t << l->topLevelItem(i)->text(c).trimmed();
        return t;
    }
    int auditor = 0;
};

} // namespace

TEST_F(Auditoria, ScansAuditTheirRowsAndTheSummaryFollows)
{
    const int a = paga(1, "05/2024", "12.34", 901);
    const int b = paga(1, "05/2024", "10.00", 901);   // the same contract and reference: one scan audits both
    const int c = paga(2, "06/2024", "30.00", 902);
    const int d = paga(2, "07/2024", "40.00", 902);
    MessageRecorder rec;
    TfrmAuditoriaDeMensalidades f;
    abre(f);
    ASSERT_EQ(f.LSV->topLevelItemCount(), 4);
    EXPECT_EQ(f.LSVResumo->topLevelItemCount(), 4);
    // Nothing is audited yet, so all four are open: 12.34 + 10.00 + 30.00 + 40.00 = 92.34. TOTAL
    // is the last of the four rows.
    EXPECT_EQ(linhaResumo(f.LSVResumo, 3), (QStringList{"TOTAL", "0", "0,00", "4", "92,34"}));

    le(f, QStringLiteral("01000123052024"));
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(auditada(a), QStringLiteral("%1 true").arg(auditor));
    EXPECT_EQ(auditada(b), QStringLiteral("%1 true").arg(auditor));
    // A successful scan empties the field for the next code; a malformed one stays there, as
    // checked further down.
    EXPECT_EQ(f.EdtCdBarras->text(), QString());
    // 12.34 + 10.00 = 22.34 moves from the open columns to the audited ones, which leaves 30.00 +
    // 40.00 = 70.00 open in the total.
    EXPECT_EQ(linhaResumo(f.LSVResumo, 0), (QStringList{"PLANO OURO  -  0.00", "2", "22,34", "0", "0,00"}));
    EXPECT_EQ(linhaResumo(f.LSVResumo, 3), (QStringList{"TOTAL", "2", "22,34", "2", "70,00"}));

    // once more: already audited
    le(f, QStringLiteral("01000123052024"));
    EXPECT_EQ(rec.last(), QStringLiteral("A Fatura Selecionada Já foi Auditada e Não pode ser Auditada Novamente!"));

    // wrong length and unknown bank barcode
    rec.clear();
    // Fifteen digits fit none of the accepted lengths, so the scan stops at the format with a
    // single message.
    le(f, QStringLiteral("010001230520241"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("ERRO: O código de barras deve ter 14, 16, ou 44 caracteres!")});
    EXPECT_EQ(f.EdtCdBarras->text(), QStringLiteral("010001230520241"));
    rec.clear();
    // This code has a valid length but belongs to no stored boleto, so two messages appear, in
    // this order.
    le(f, QStringLiteral("34191790010104351004791020150008291070026000"));
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("O boleto não foi identificado!"), kNaoEncontrada}));

    // another session audits d after the list was loaded: the server refuses the second audit
    sql(QStringLiteral("update cntFatura set dtAuditada = localtimestamp, idUsuarioAudita = 61 where idFatura = %1").arg(d));
    rec.clear();
    // The 16-digit form: contract 00000456 and 07/2024, which is invoice d.
    le(f, QStringLiteral("0100000456072024"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("A Fatura Selecionada Já foi Auditada e Não pode ser Auditada Novamente!")});
    EXPECT_EQ(auditada(d), QStringLiteral("61 true"));
    // The totals stay as they were. The refused scan moves nothing, and the list still counts d as
    // open although the other session has audited it.
    EXPECT_EQ(linhaResumo(f.LSVResumo, 3), (QStringList{"TOTAL", "2", "22,34", "2", "70,00"}));

    // marking not audited clears the row in the database and in the summary; a clear row is refused
    for (int i = 0; i < f.LSV->topLevelItemCount(); ++i)
        if (f.LSV->topLevelItem(i)->data(0, Qt::UserRole).toInt() == a)
            f.LSV->setCurrentItem(f.LSV->topLevelItem(i));
    f.btnNaoAuditada->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Operação concluída! A fatura não está mais auditada"));
    EXPECT_EQ(auditada(a), QStringLiteral("- false"));
    // Only the selected invoice is reverted, unlike a scan, which took a and b together: 22.34 -
    // 12.34 = 10.00 audited and 70.00 + 12.34 = 82.34 open.
    EXPECT_EQ(linhaResumo(f.LSVResumo, 3), (QStringList{"TOTAL", "1", "10,00", "3", "82,34"}));
    // The row is still selected, so the second click meets an invoice that is already clear.
    f.btnNaoAuditada->click();
    EXPECT_EQ(rec.last(), QStringLiteral("A fatura ainda não foi Auditada. Não há o que alterar."));

    // an occurrence is written once per invoice
    f.IncluirOcorrencia1->trigger();
    EXPECT_EQ(rec.last(), QStringLiteral("Fatura Marcada Como Obtida Ocorrência"));
    // The second attempt is answered with a different message and must leave the single row
    // counted below.
    f.IncluirOcorrencia1->trigger();
    EXPECT_EQ(rec.last(), QStringLiteral("Fatura Já Marcada Como Obtida Ocorrência"));
    EXPECT_EQ(ownerValue("select count(*) from audFaturaOcorrencia").toInt(), 1);

    // with audited invoices shown the scan is refused
    f.chkExibeAuditados->click();
    EXPECT_EQ(f.LSV->topLevelItemCount(), 4);
    EXPECT_FALSE(f.EdtCdBarras->isEnabled());
    f.EdtCdBarras->setText(QStringLiteral("0100000456062024"));
    // The field is disabled and can't take a typed Return, so the handler is called directly to
    // show that it refuses by itself too.
    f.EdtCdBarrasEnter();
    EXPECT_EQ(rec.last(), QStringLiteral("ERRO: As Faturas Já se encontram Auditadas e Não podem ser re-Auditadas novamente!"));
    EXPECT_EQ(auditada(c), QStringLiteral("- false"));
}

// The manual audit audits the ticked invoice, not every invoice sharing its reference.
TEST_F(Auditoria, ManualAuditByInvoice)
{
    const int a = paga(1, "05/2024", "12.34", 901);
    const int b = paga(1, "05/2024", "10.00", 901);
    // Type 17 with no service line: the dialog must list it under migration and keep it out of the
    // plan list.
    paga(1, "001", "99.00", 0, 17);
    MessageRecorder rec;
    TfrmAuditoriaDeMensalidades f;
    abre(f);
    // Starting at -1 tells a dialog handler that never ran from a list that was really empty.
    int listadas = -1, migracoes = -1;
    // the dialog opens the contract finder first: it is closed, and the dialog then chooses the contract
    auto noDialogo = [&](QWidget *w) {
        // ASSERT_TRUE leaves only this lambda, not the test. If another window came up, the counts
        // would stay at -1 and fail below.
        auto *d = qobject_cast<TfrmAuditarManualmente *>(w);
        ASSERT_TRUE(d);
        d->CarregaContrato(1);
        // Migration is looked at first and plan last, because the rows ticked next must be those
        // of the plan list.
        d->rbMigracao->setChecked(true);
        migracoes = d->LsvFaturas->topLevelItemCount();
        d->rbPlano->setChecked(true);
        listadas = d->LsvFaturas->topLevelItemCount();
        // Ticks b alone, found by its id, since a shows the same contract and reference.
        for (int i = 0; i < d->LsvFaturas->topLevelItemCount(); ++i)
            if (d->LsvFaturas->topLevelItem(i)->data(0, Qt::UserRole).toInt() == b)
                d->LsvFaturas->topLevelItem(i)->setCheckState(0, Qt::Checked);
        d->BtnAuditar->click();
    };
    // The handlers are nested because two modal windows come one after the other: closing the
    // finder arms the handler for the dialog. This must be in place before the click, which
    // doesn't come back until the windows are done.
    testsupport::QuandoModal([&](QWidget *finder) {
        finder->close();
        testsupport::QuandoModal(noDialogo);
    });
    f.btnLocalizarManualmente->click();
    EXPECT_EQ(migracoes, 1);
    EXPECT_EQ(listadas, 2);
    // The total counts the ticked invoice only, 10.00 and not 22.34.
    EXPECT_TRUE(rec.texts().contains(QStringLiteral("Valor Total: R$10.00\n\nDeseja auditar a(s) fatura(s) selecionadas?")))
        << rec.texts().join('\n').toStdString();
    EXPECT_EQ(auditada(a), QStringLiteral("- false"));
    EXPECT_EQ(auditada(b), QStringLiteral("%1 true").arg(auditor));
}

// The filter dialog checks its dates and the cashier.
TEST_F(Auditoria, FilterDialogChecks)
{
    MessageRecorder rec;
    TfrmAuditoriaDeMensalidades_Preparar f;
    f.show();
    // The checks run in a fixed order: start date, end date, user. Each step corrects just the
    // value refused before, so the next check is the one that answers. 31 February has the right
    // shape but doesn't exist.
    f.EdtDtIni->setText(QStringLiteral("31/02/2024"));
    f.btnVisualiza->click();
    EXPECT_EQ(rec.last(), QStringLiteral("A data inicial digitada é inválida!"));
    f.EdtDtIni->setText(QStringLiteral("01/02/2024"));
    // The blank mask: separators with no digits count as an invalid date, not as an open end.
    f.EdtDtFim->setText(QStringLiteral("  /  /    "));
    f.btnVisualiza->click();
    EXPECT_EQ(rec.last(), QStringLiteral("A data final digitada é inválida!"));
    // 2024 is a leap year, so the 29th is valid and only the missing user is left to refuse.
    f.EdtDtFim->setText(QStringLiteral("29/02/2024"));
    f.btnVisualiza->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Você deve selecionar um usuário!"));
    // At least 1, because findText gives -1 when the cashier is absent, and entry 0 must be
    // something other than a cashier.
    EXPECT_GE(f.CmbUsuarios->findText(QStringLiteral("CAIXA1 - "), Qt::MatchStartsWith), 1);
}

TEST_F(Auditoria, CemeteryScansBySaleAndContract)
{
    // The types may already be there, hence the conflict clause.
    sql("insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (10, 'MANUTENÇÃO'),"
        " (11, 'VENDA DE JAZIGO'), (12, 'VENDA DE JAZIGO - ENTRADA') on conflict do nothing");
    sql("insert into cmtPlanoManutencao (idPlanoManutencao, nmPlanoManutencao) overriding system value values (1, 'Manutenção')");
    sql("insert into CmtContrato (idContrato, cdContrato, idFilial, idPessoa, idPlanoManutencao) overriding system value"
        " values (1, 123, 1, 701, 1)");
    // Sale 45 is the number inside the code 110000045001 scanned below.
    sql("insert into cmtVenda (idVenda, idContrato) overriding system value values (45, 1)");
    const int carne = ownerValue("insert into cmtCarne (idContrato) values (1) returning idCarne").toInt();
    const int m = paga(1, "05/2024", "25.00", 0, 10);
    const int v = paga(1, "001", "100.00", 0, 11);
    // paga() ties its invoices to a plan contract. That link is removed and replaced by the
    // booklet for m and the sale for v, so the screen has to reach the contract through these
    // tables.
    sql(QStringLiteral("update cntFatura set idContrato = null where idFatura in (%1, %2)").arg(m).arg(v));
    sql(QStringLiteral("insert into cmtFaturaCarne (idCarne, idFatura) values (%1, %2)").arg(carne).arg(m));
    sql(QStringLiteral("insert into cmtFaturaVenda (idVenda, idFatura) values (45, %1)").arg(v));
    MessageRecorder rec;
    TfrmAuditoriaDeMensalidadesCemiterio f;
    abre(f);
    ASSERT_EQ(f.LSV->topLevelItemCount(), 2);
    EXPECT_FALSE(f.pnlLateral->isVisible());
    // Prefix 12 calls for 12 characters and this code has 14. The length is only a warning here:
    // the search still runs and finds nothing, hence the second message.
    le(f, QStringLiteral("12000004500101"));
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("ERRO: O tamanho do código de barras deve conter 12 caracteres!"),
                                        kNaoEncontrada}));
    rec.clear();
    // Prefix 11 with sale 45 and reference 001 audits v; the next code, prefix 10 with contract
    // 123 and 05/2024, audits m.
    le(f, QStringLiteral("110000045001"));
    le(f, QStringLiteral("10000123052024"));
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(auditada(v), QStringLiteral("%1 true").arg(auditor));
    EXPECT_EQ(auditada(m), QStringLiteral("%1 true").arg(auditor));
    // Both invoices fall under the name of the contract's maintenance plan, the plot sale
    // included: 25.00 + 100.00 = 125.00.
    EXPECT_EQ(linhaResumo(f.LSVResumo, 0), (QStringList{"Manutenção", "2", "125,00", "0", "0,00"}));

    // the side panel: an empty code asks for one; ticking an audited row reports it
    f.btnLocalizarManualmente->click();
    EXPECT_TRUE(f.pnlLateral->isVisible());
    // The code field was never filled, so the filter button asks for a code.
    f.btnFiltrar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Informe o Código para Filtrar a Busca!"));
}

namespace {

// A user's click on a column header.
void clicaCabecalho(QTreeWidget *l, int coluna)
{
    // Pending layout must be done first, or the section positions read below could be out of date.
    QApplication::processEvents();
    QHeaderView *h = l->header();
    // The middle of the column, in the viewport's coordinates: away from the edges, where a press
    // would start resizing the column.
    const QPoint p(h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2);
    // A header reports a click only after a press and a release on the same section. Both go to
    // the viewport, which is where Qt's item views take their mouse events.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(p), h->viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &e);
    }
}

// Reads the column from top to bottom, so the result shows the current sort order.
QStringList coluna(QTreeWidget *l, int c)
{
    QStringList t;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        t << l->topLevelItem(i)->text(c).trimmed();
    return t;
}

} // namespace

// The list sorts by the kind of the clicked column (whole numbers, amounts, text); the column sorted last
// reverses on a second click, another column keeps the direction.
TEST_F(Auditoria, HeaderClicksSortByTheColumnKind)
{
    // Code 1000 tells the two orders apart: as text it would come before 123, as a number it comes
    // after 456.
    sql("insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao) overriding system value"
        " values (3, 1000, 701, 1, '2020-01-01')");
    // The amounts separate them too: as numbers 9.50, 30.00, 100.00 go up, while as text the 100
    // would come first.
    paga(1, "05/2024", "9.50", 901);
    paga(2, "06/2024", "100.00", 902);
    paga(3, "04/2024", "30.00", 901);
    MessageRecorder rec;
    TfrmAuditoriaDeMensalidades f;
    abre(f);
    ASSERT_EQ(f.LSV->topLevelItemCount(), 3);
    // the program starts ascending on "Contrato": the first click on it sorts it descending
    const struct { int coluna; QStringList contratos; } cliques[] = {
        {0, {"1000", "456", "123"}},   // whole numbers, not text
        {0, {"123", "456", "1000"}},
        {2, {"123", "1000", "456"}},   // amounts, ascending as the last direction
        {2, {"456", "1000", "123"}},
        {1, {"456", "123", "1000"}},   // references as text, still descending
    };
    for (const auto &c : cliques) {
        clicaCabecalho(f.LSV, c.coluna);
        EXPECT_EQ(coluna(f.LSV, 0), c.contratos) << "column " << c.coluna;
    }
    EXPECT_TRUE(rec.messages.isEmpty());
}

// F1 on the list marks the selected invoice as an occurrence, "Remover Ocorrência" takes it off (also when
// there is none); without a selected row it asks for one.
TEST_F(Auditoria, F1AndTheMenuMarkAndClearTheOccurrence)
{
    const int a = paga(1, "05/2024", "12.34", 901);
    paga(2, "06/2024", "30.00", 902);
    MessageRecorder rec;
    TfrmAuditoriaDeMensalidades f;
    abre(f);
    auto ocorrencias = [this](int id) {
        return ownerValue(QStringLiteral("select count(*) from audFaturaOcorrencia where idFatura = :f"), {{QStringLiteral("f"), id}})
            .toInt();
    };
    // The list is given the focus and also receives the key directly, so the result doesn't depend
    // on which window the desktop has active.
    auto f1 = [&] {
        f.activateWindow();
        f.LSV->setFocus();
        QApplication::processEvents();
        QKeyEvent k(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(f.LSV, &k);
    };
    // Opening the screen must leave no row current, or the menu action below would act on an
    // invoice instead of asking for one.
    ASSERT_EQ(f.LSV->currentItem(), nullptr);
    f.RemoverOcorrencia1->trigger();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Você deve primeiro selecionar a fatura que será marcada como Não Auditada")});

    for (int i = 0; i < f.LSV->topLevelItemCount(); ++i)
        if (f.LSV->topLevelItem(i)->data(0, Qt::UserRole).toInt() == a)
            f.LSV->setCurrentItem(f.LSV->topLevelItem(i));
    rec.clear();
    f1();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Fatura Marcada Como Obtida Ocorrência")});
    EXPECT_EQ(ocorrencias(a), 1);
    // The first pass deletes the mark and the second finds none; both give the same message and
    // leave a count of 0.
    for (int vez = 0; vez < 2; ++vez) {
        f.RemoverOcorrencia1->trigger();
        EXPECT_EQ(rec.last(), QStringLiteral("Fatura DesMarcada Como Obtida Ocorrência"));
        EXPECT_EQ(ocorrencias(a), 0);
    }
    // the key goes to the list only: F1 in the barcode field marks nothing
    f.EdtCdBarras->setFocus();
    QApplication::processEvents();
    QKeyEvent k(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(f.EdtCdBarras, &k);
    EXPECT_EQ(ocorrencias(a), 0);
}
