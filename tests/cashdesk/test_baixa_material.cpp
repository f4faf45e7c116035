// Convalescent material at the cash desk: a rental's instalments with the overdue-material warning, a
// material sale's buyer (with what was typed at the sale) with or without a contract, the settlement's
// authentication, and the locate dialogs behind Ctrl+5 and Ctrl+6, through the screen's widgets.
#include "cashdesk/baixa/BaixaDeDebitos.h"
#include "cashdesk/telas/frameBaixaMaterial.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "cashdesk/telas/frmLocalizaDebitos.h"
#include "core/ui/FloatEdt.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/FixtureBaixaDebito.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using cashdesk::TframeBaixaDebito;
using cashdesk::TframeBaixaLocacaoMaterial;
using cashdesk::TframeBaixaVendaMaterial;
using cashdesk::TfrmBaixaUnificada;
using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Compared character by character, leading blank included; the overdue test appends the three
// detail lines to it before matching the last message.
const QString kAtraso = QStringLiteral(" CLIENTE COM MATERIAL DE CONVALESCENTE EM ATRASO!");

// Builds on the shared settlement fixture, whose `abre`, `tela` and `autenticadas` the tests use.
// It adds people and contracts, while each test inserts its own rentals, sales and invoices, so no
// test depends on rows another one needs.
class BaixaMaterial : public testcaixa::BaixaDeDebito {
protected:
    void SetUp() override
    {
        BaixaDeDebito::SetUp();
        idCaixa = entraComo(940, QStringLiteral("MATERIAL1"), {103010000});
        // Parents come before children, since contracts name a person, a status and a branch.
        // `overriding system value` lets the script choose identity values, which is why tests can
        // quote contracts 10 and 20 directly. The three people differ on purpose: 1 has CPF, RG
        // and phones, 2 is a company with only a registered name, 3 has no documents or phones at
        // all.
        sql(QStringLiteral(
            "insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ');"
            "insert into cntTipoFatura (idTipoFatura, nmTipoFatura, dsTipoFatura) overriding system value"
            " values (11, 'PARCELA', 'Parcela com desconto') on conflict do nothing;"
            "insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value values (1, 'ATIVO', true)"
            " on conflict do nothing;"
            "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdCPF, cdTelefones) overriding system value values"
            " (1, 'TITULAR UM', true, '52998224725', '3333-4444'), (2, 'EMPRESA SEM CNPJ', false, null, null),"
            " (3, 'COMPRADOR SEM DOCUMENTOS', true, null, null);"
            "insert into tbgPessoaFisica (idPessoa, cdCPF, cdRG) values (1, '52998224725', '998877');"
            "insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial) values (2, 'EMPRESA SEM CNPJ SA');"
            "insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idFilial) overriding system value"
            " values (10, 1010, 1, 1, 1), (20, 2020, 2, 1, 1);"));
    }

    // Returns the generated idLocacao, not the code passed in `cd`; frames are opened by the id
    // and show the code. An omitted `devolucao` becomes null through nullif, meaning the material
    // is still out. The rental date is fixed, and the warning test expects it back as 05/01/2024.
    int locacao(int cd, int contrato, const QString &validade, const QString &devolucao = QString())
    {
        return ownerValue(QStringLiteral("insert into cnvLocacao (cdLocacao, idContrato, dtLocacao, dtValidade, dtDevolucao)"
                                         " values (:cd, :c, '2024-01-05', cast(:v as timestamp), cast(nullif(:d, '') as timestamp))"
                                         " returning idLocacao"),
                          {{QStringLiteral("cd"), cd}, {QStringLiteral("c"), contrato}, {QStringLiteral("v"), validade},
                           {QStringLiteral("d"), devolucao}})
            .toInt();
    }
    // Inserts a 75,00 invoice of kind 11 and ties it to a rental or a sale through the link table
    // the caller names. Returns the invoice id.
    int fatura(const QString &tabela, const QString &coluna, int id, const QString &ref, const QString &venc)
    {
        const int f = ownerValue(QStringLiteral("insert into cntFatura (cdReferencia, vlFatura, dtVencimento, flPlano, idTipoFatura)"
                                                " values (:r, 75.00, cast(:d as timestamp), false, 11) returning idFatura"),
                                 {{QStringLiteral("r"), ref}, {QStringLiteral("d"), venc}})
                          .toInt();
        // Table and column names cannot be bound as parameters, so they are placed in the text.
        // The two-string `arg` fills %1 and %2 in one pass; the later calls then take %3 and %4 in
        // order.
        sql(QStringLiteral("insert into %1 (%2, idFatura) values (%3, %4)").arg(tabela, coluna).arg(id).arg(f));
        return f;
    }
};

// The warning: material not back and its validity past the server's clock, the days counted as date
// boundaries crossed; it does not stop the rental from being settled.
TEST_F(BaixaMaterial, OverdueRentalWarning)
{
    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Three days back, in spite of the variable's name; the expected count of 3 further down
    // depends on it.
    const QString ontem = QDate::currentDate().addDays(-3).toString(QStringLiteral("yyyy-MM-dd"));
    // In `dias`, -1 means no warning is expected, while 0 is a real warning: a validity that ran
    // out earlier today is overdue by zero days. Noon three days ago must give 3 at whatever hour
    // the test runs; counting full 24-hour periods would give 2 in the morning.
    const struct { const char *nome; QString validade, devolucao; int dias; } casos[] = {
        {"returned long ago", QStringLiteral("2020-01-01"), QStringLiteral("2020-06-01"), -1},
        {"valid until tomorrow", QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")), {}, -1},
        {"past earlier today", hoje + QStringLiteral(" 00:00:01"), {}, 0},
        {"three days late", ontem + QStringLiteral(" 12:00"), {}, 3},
    };
    int cd = 100;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = locacao(++cd, 10, c.validade, c.devolucao);
        const auto atraso = cashdesk::VerificaLocacaoAtrasada(id);
        // Turns the -1 convention into presence or absence of a result. The days and the date are
        // then read only when there is a result.
        ASSERT_EQ(atraso.has_value(), c.dias >= 0);
        if (atraso) {
            EXPECT_EQ(atraso->DiasEmAtraso, c.dias);
            EXPECT_EQ(atraso->dtLocacao, QStringLiteral("05/01/2024"));
        }
    }
    // Through the frame: the contract's overdue notice (which lists the late rental), the warning, then the
    // first instalment ticked as usual.
    const int id = locacao(200, 10, ontem);
    fatura(QStringLiteral("cnvFaturaLocacao"), QStringLiteral("idLocacao"), id, QStringLiteral("01/2030"), QStringLiteral("2030-01-10"));
    MessageRecorder rec;
    QStringList avisos;
    // Must be set before the frame is opened, because the notice blocks inside `abre` until
    // something closes it. Each entry keeps the dialog's class and how many messages had been
    // recorded when it appeared, so the order of notice and warning can be checked afterwards.
    testsupport::QuandoModal([&](QWidget *w) {
        avisos << QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" ") + QString::number(rec.messages.size());
        w->close();
    });
    auto *f = abre<TframeBaixaLocacaoMaterial>(TfrmBaixaUnificada::pgLocacaoMaterial, id);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("NotificacaoAtrasos"))) << avisos[0].toStdString();
    // The trailing 0 is the message count at that moment: the notice opened before the overdue
    // warning was raised.
    EXPECT_TRUE(avisos[0].endsWith(QStringLiteral(" 0"))) << avisos[0].toStdString();
    EXPECT_EQ(rec.last(), kAtraso + QStringLiteral("\n Data da Locação: 05/01/2024\n Válido Até: : ")
                              + QDate::currentDate().addDays(-3).toString(QStringLiteral("dd/MM/yyyy"))
                              + QStringLiteral("\n Qtd. Dias Em Atraso: 3"));
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(f->lblCdLocacao->text(), QStringLiteral("200"));
    EXPECT_EQ(f->lblCdContrato->text(), QStringLiteral("1010"));
    EXPECT_EQ(f->lblNmPessoa->text(), QStringLiteral("TITULAR UM"));
    EXPECT_EQ(f->lblCdTelefones->text(), QStringLiteral("3333-4444"));
    // Invoices of kind 11 carry no discount column here: settled at the row's value.
    tela->edtRecebido()->setValor(75);
    tela->btnBaixar()->click();
    // An assertion rather than an expectation, as the next lines index the first element. On
    // failure it prints the recorded messages, which usually tell why the settlement stopped.
    ASSERT_EQ(autenticadas.size(), 1) << rec.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(autenticadas[0].rcContrato, QStringLiteral("da Locação: 200"));
    // The second field is the rental's code, 200, and not its idLocacao.
    EXPECT_EQ(autenticadas[0].campos.mid(0, 2), (QStringList{QStringLiteral("11"), QStringLiteral("200")}));
    // The sum runs over the whole table, so 75.00 shows both that the instalment was paid in full
    // and that nothing else was.
    EXPECT_EQ(ownerValue(QStringLiteral("select sum(vlPago)::text from cntFatura where dtPago is not null")).toString(),
              QStringLiteral("75.00"));
}

// The buyer of a material sale: the data typed at the sale where none is registered; a legal person
// without CNPJ; a sale without contract gets no notice and an empty contract number.
TEST_F(BaixaMaterial, MaterialSaleBuyer)
{
    // Each row tries a different source for the buyer's data. Person 3 has nothing registered, so
    // the CPF, RG and phone typed at the sale appear. Company 2 leaves the document empty instead
    // of borrowing the typed CPF, shows its registered name in the RG label, and takes the typed
    // phone. Person 1 is fully registered, and those values win over the typed ones.
    const struct { int pessoa; QVariant contrato; const char *contratoTxt, *tipo, *doc, *docValor, *rg, *fones; } casos[] = {
        {3, QVariant(), "", "Pessoa Física", "CPF:", "111.444.777-35", "5544332", "62 3211-0000"},
        {2, 20, "2020", "Pessoa Jurídica", "CNPJ:", "", "EMPRESA SEM CNPJ SA", "62 3211-0000"},
        {1, 10, "1010", "Pessoa Física", "CPF:", "529.982.247-25", "998877", "3333-4444"},
    };
    MessageRecorder rec;
    int cd = 300;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pessoa);
        // All three sales carry the same typed phone, RG and CPF; any difference on the page
        // therefore comes from the buyer's registration. An empty QVariant binds as null, giving
        // the sale without contract.
        const int venda = ownerValue(QStringLiteral("insert into cnvVenda (cdVenda, idContrato, idPessoaCompra, idFilial,"
                                                    " cdTelefoneSolicitante, rgSolicitante, cpfSolicitante, nnEndereco, dsComplemento)"
                                                    " values (:cd, :c, :p, 1, '62 3211-0000', '5544332', '11144477735', '12', 'CASA')"
                                                    " returning idVenda"),
                                     {{QStringLiteral("cd"), ++cd}, {QStringLiteral("c"), c.contrato}, {QStringLiteral("p"), c.pessoa}})
                              .toInt();
        fatura(QStringLiteral("cnvFaturaVenda"), QStringLiteral("idVenda"), venda, QStringLiteral("01/2030"), QStringLiteral("2030-01-10"));
        // Cleared before each opening so that the check for no messages covers this sale alone.
        rec.clear();
        auto *f = abre<TframeBaixaVendaMaterial>(TfrmBaixaUnificada::pgVendaMaterial, venda);
        EXPECT_EQ(f->lblCdVenda->text(), QString::number(cd));
        EXPECT_EQ(f->lblCdContrato->text(), QString::fromLatin1(c.contratoTxt));
        EXPECT_EQ(f->lblFlPessoaFisica->text(), QString::fromUtf8(c.tipo));
        EXPECT_EQ(f->lblCPF->text(), QString::fromUtf8(c.doc));
        EXPECT_EQ(f->lblCdCPF->text(), QString::fromUtf8(c.docValor));
        EXPECT_EQ(f->lblCdRG->text(), QString::fromUtf8(c.rg));
        EXPECT_EQ(f->lblCdTelefones->text(), QString::fromUtf8(c.fones));
        EXPECT_EQ(f->lblDsComplemento->text(), QStringLiteral("CASA"));
        EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 75.0);
    }
}

// Ctrl+5 and Ctrl+6: codes, contracts and names containing the text; the material sale without contract is
// found except by "Contrato"; nothing found empties the text.
TEST_F(BaixaMaterial, LocateRentalsAndSales)
{
    locacao(4501, 10, QStringLiteral("2030-01-01"));
    locacao(4502, 20, QStringLiteral("2030-01-01"));
    // Sale 7001 has no contract and buyer 3; sale 7002 belongs to contract 10 and buyer 1. The
    // searches below tell them apart by that difference.
    sql(QStringLiteral("insert into cnvVenda (cdVenda, idContrato, idPessoaCompra) values (7001, null, 3), (7002, 10, 1)"));
    // `opcao` is the position in the combo: 0 searches the code, 1 the contract, 2 the name. "10"
    // finds 7002 because contract code 1010 contains it, and "titular" finds TITULAR UM although
    // the case differs. The text with an apostrophe must be searched as plain text and simply find
    // nothing.
    const struct { bool venda; int opcao; const char *texto; const char *achadas; } casos[] = {
        {false, 0, "450", "4501,4502"}, {false, 1, "2020", "4502"}, {false, 2, "titular", "4501"}, {false, 2, "O'X", ""},
        {true, 0, "700", "7001,7002"}, {true, 1, "10", "7002"}, {true, 2, "COMPRADOR", "7001"}, {true, 1, "9999", ""},
    };
    MessageRecorder rec;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        std::unique_ptr<cashdesk::TfrmLocalizaExterno> dlg;
        if (c.venda)
            dlg = std::make_unique<cashdesk::TfrmLocalizaVendaMaterial>();
        else
            dlg = std::make_unique<cashdesk::TfrmLocalizaLocacaoMaterial>();
        dlg->cmbLocalizaPor->setCurrentIndex(c.opcao);
        dlg->EdtTextoLocaliza->setText(QString::fromUtf8(c.texto));
        rec.clear();
        tecla(dlg->EdtTextoLocaliza, Qt::Key_Return);
        QStringList achadas;
        for (int i = 0; i < dlg->lista->topLevelItemCount(); ++i)
            achadas << dlg->lista->topLevelItem(i)->text(0);
        // Joining the first column checks the number of rows and their order together with the
        // codes.
        EXPECT_EQ(achadas.join(QLatin1Char(',')), QString::fromLatin1(c.achadas));
        if (achadas.isEmpty()) {
            EXPECT_EQ(rec.last(), c.venda ? QStringLiteral("Nenhuma Venda foi localizada!") : QStringLiteral("Nenhuma Locação foi localizada!"));
            EXPECT_TRUE(dlg->EdtTextoLocaliza->text().isEmpty());
        }
    }
    // Ctrl+5 on the screen opens the rental chosen.
    tela = std::make_unique<TfrmBaixaUnificada>();
    tela->show();
    // Armed before Ctrl+5 is sent, because the key press does not return while the dialog is open.
    // Any other dialog is closed at once, so a wrong one makes the expectations below fail instead
    // of hanging the run.
    testsupport::QuandoModal([](QWidget *w) {
        auto *dlg = qobject_cast<cashdesk::TfrmLocalizaLocacaoMaterial *>(w);
        if (!dlg) {
            w->close();
            return;
        }
        dlg->EdtTextoLocaliza->setText(QStringLiteral("4502"));
        // Return in the text runs the search; Return on the list then chooses the row. The full
        // code 4502 matches a single rental, so there is no doubt about which one is opened.
        tecla(dlg->EdtTextoLocaliza, Qt::Key_Return);
        tecla(dlg->lista, Qt::Key_Return);
    });
    tecla(tela->edtCdBarras, Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocacaoMaterial);
    EXPECT_EQ(qobject_cast<TframeBaixaLocacaoMaterial *>(tela->FrameAtual())->lblCdLocacao->text(), QStringLiteral("4502"));
    // Rental 4502 was given no invoice: the page still opens on it and only reports that nothing
    // is open.
    EXPECT_EQ(rec.last(), QStringLiteral("Não existem Faturas Abertas nesta Locação!"));
}

} // namespace
