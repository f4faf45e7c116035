// Debt negotiation through its screens: the ticked sum, the checks that run before anything is written,
// the one transaction with the boleto, two negotiations in a row, and the list's deletion.
#include "booklets/impressao/ImpressaoBoleto.h"
#include "booklets/negociacao/Negociacao.h"
#include "booklets/telas/frmConfigurarNegociacaoPAI.h"
#include "booklets/telas/frmNegociacao.h"
#include "core/report/Report.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/Pdf.h"
#include "tests/support/PgFixture.h"
#include "core/Local.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidget>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

const QList<int> kDireitos = {109000140, 109000141, 109000154, 192800001, 192800002, 109000012, 109000013};

class Negociacao : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE')");
        sql("insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Fortaleza', 1)");
        sql("insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1)");
        sql("insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value values"
            " (1, 'Rua das Flores', '60000-123', 1), (2, 'Rua Curta', '6000012', 1)");
        sql("insert into tbgBanco (idBanco, nmBanco) overriding system value values (3, 'Itaú'), (9, 'Grafeno')"
            " on conflict do nothing");
        sql("insert into tbgFilial (idFilial, nmFilial, idBanco) overriding system value values (1, 'Matriz', 3)");
        sql("insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica, dsEmail) overriding system value values"
            " (701, 'Maria da Silva', '52998224725', true, 'maria@exemplo.com')");
        sql("insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao, idLogradouroCobra,"
            " nnEnderecoCobra) overriding system value values (1, 1001, 701, 1, '2020-01-01', 1, '12'),"
            " (2, 1002, 701, 1, '2020-01-01', 2, '7')");
        sql("insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE')"
            " on conflict do nothing");
        for (const char *b : {"ITAU", "GRAFENO"}) {
            const QString p = QStringLiteral("BOLETO ADM ") + QLatin1String(b);
            const bool itau = QLatin1String(b) == QLatin1String("ITAU");
            for (const auto &[n, v] : QList<QPair<QString, QString>>{
                     {"Local de Pagamento", "Pagável em qualquer banco"}, {"Cedente", "Plano Conceição Ltda"},
                     {"CNPJ do Cedente", "11222333000181"}, {"Cód. Agência", itau ? "1234" : "1234-5"},
                     {"Conta do Cedente", "12345-6"}, {"Endereço Cedente", "Av. São João, 10"},
                     {"Espécie Doc.", "DM"}, {"Aceite", "N"}, {"Carteira", itau ? "109" : "09"}})
                parametro(p + QStringLiteral(" - ") + n, v);
            sql(QStringLiteral("insert into cntParametro (nmParametro, vlReal) values ('%1 - Num. Espécie Doc.', 2)").arg(p));
        }
        sql("insert into cntParametro (idParametro, nmParametro, vlBoolean) overriding system value values"
            " (9010, 'BOLETO GRAFENO FIXO', false), (9054, 'ITAU ONLINE', false), (9110, 'PIX SAFRA', false)"
            " on conflict (idParametro) do update set vlBoolean = false");
        f1 = fatura(1, "01/2031", "2031-01-10", "12.34");
        f2 = fatura(1, "02/2031", "2031-02-10", "10.00");
        f3 = fatura(1, "03/2031", "2031-03-10", "30.00");
        entraComo(7, QStringLiteral("NEGOCIA"), kDireitos);
    }

    // The collection users work at branch 1, the contract's.
    int entraComo(int idPessoa, const QString &login, const QList<int> &codigos = {})
    {
        const int id = DbTest::entraComo(idPessoa, login, codigos);
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1 and idFilial is null").arg(id));
        return id;
    }
    void parametro(const QString &nome, const QString &valor)
    {
        ownerValue(QStringLiteral("insert into cntParametro (nmParametro, vlTexto) values (:n, :v) returning idParametro"),
                   {{QStringLiteral("n"), nome}, {QStringLiteral("v"), valor}});
    }
    int fatura(int contrato, const char *ref, const char *venc, const char *valor)
    {
        return ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura,"
                                         " flPlano) values (:c, :r, cast(:d as date), cast(:v as numeric), 2, true)"
                                         " returning idFatura"),
                          {{QStringLiteral("c"), contrato}, {QStringLiteral("r"), QLatin1String(ref)},
                           {QStringLiteral("d"), QLatin1String(venc)}, {QStringLiteral("v"), QLatin1String(valor)}})
            .toInt();
    }
    int contagem(const QString &texto) { return ownerValue(texto).toInt(); }
    // Rows written by a save: negotiation invoices, negotiations, links, history rows, Itaú and Grafeno boletos.
    QString escritos()
    {
        return ownerValue(QStringLiteral(
                              "select concat_ws(' ', (select count(*) from cntFatura where idTipoFatura = 18 and not flExcluida),"
                              " (select count(*) from cntNegociacao), (select count(*) from cntFaturaNegociacao),"
                              " (select count(*) from cntHistoricoContrato where idTipoHistorico = 10),"
                              " (select count(*) from itauBoleto), (select count(*) from graBoleto))"))
            .toString();
    }

    static void marca(QTreeWidget *l, const QString &ref, bool on = true)
    {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0) == ref)
                l->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // Loads the contract, ticks the months, launches with the due date and saves.
    void negocia(TfrmConfigurarNegociacaoPAI &f, int contrato, const QStringList &meses, const QDate &venc)
    {
        f.CarregaContrato(contrato);
        for (const QString &m : meses)
            marca(f.LSV, m);
        f.EdtJustificativa->setText(QStringLiteral("Cliente pediu"));
        f.EdtPrimeiroVencimento->setText(venc.toString(QStringLiteral("dd/MM/yyyy")));
        f.btnLancarFaturas->click();
        f.BtnGravar->click();
    }

    int f1 = 0, f2 = 0, f3 = 0;
};

} // namespace

TEST_F(Negociacao, TickedSumIsTheInstalmentAndTheSaveIsOneTransaction)
{
    MessageRecorder rec;
    TfrmConfigurarNegociacaoPAI f;
    f.CarregaContrato(1);
    ASSERT_EQ(f.LSV->topLevelItemCount(), 3);
    EXPECT_EQ(f.LSV->topLevelItem(0)->text(2), QStringLiteral("12,34"));
    marca(f.LSV, QStringLiteral("01/2031"));
    marca(f.LSV, QStringLiteral("02/2031"));
    EXPECT_EQ(f.EdtValorParcelas->text(), QStringLiteral("22,34"));
    EXPECT_TRUE(f.btnLancarFaturas->isEnabled());
    marca(f.LSV, QStringLiteral("01/2031"), false);
    marca(f.LSV, QStringLiteral("02/2031"), false);
    EXPECT_EQ(f.EdtValorParcelas->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(f.btnLancarFaturas->isEnabled());

    // ticks changed after the launch ask for a new one; nothing is written
    marca(f.LSV, QStringLiteral("01/2031"));
    marca(f.LSV, QStringLiteral("02/2031"));
    f.EdtPrimeiroVencimento->setText(QDate::currentDate().addDays(10).toString(QStringLiteral("dd/MM/yyyy")));
    f.btnLancarFaturas->click();
    marca(f.LSV, QStringLiteral("03/2031"));
    f.BtnGravar->click();
    EXPECT_TRUE(rec.last().contains(QStringLiteral("Lançar Faturas"))) << rec.last().toStdString();
    EXPECT_EQ(escritos(), QStringLiteral("0 0 0 0 0 0"));
    marca(f.LSV, QStringLiteral("03/2031"), false);
    f.EdtJustificativa->setText(QStringLiteral("Cliente pediu"));
    f.BtnGravar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Operação Concluída!")) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(escritos(), QStringLiteral("1 1 2 1 1 0"));
    EXPECT_EQ(ownerValue("select vlFatura::text || ' ' || trim(cdReferencia) from cntFatura where idTipoFatura = 18").toString(),
              QStringLiteral("22.34 001"));
    EXPECT_EQ(ownerValue("select idUsuario from cntNegociacao").toInt(), 7);
    EXPECT_EQ(ownerValue("select dsJustificativa from cntNegociacao").toString(), QStringLiteral("Cliente pediu"));
    ASSERT_EQ(f.LSVFaturasDaNegociacao->topLevelItemCount(), 1);
    EXPECT_GT(f.LSVFaturasDaNegociacao->topLevelItem(0)->text(3).toInt(), 0);
    EXPECT_FALSE(f.BtnGravar->isEnabled());
    EXPECT_TRUE(f.btnLink->isEnabled());

    // a second negotiation of the same contract in a row: its own id, its own "001" invoice
    const int primeira = f.idNegociacao;
    negocia(f, 1, {QStringLiteral("03/2031")}, QDate::currentDate().addDays(5));
    EXPECT_EQ(rec.last(), QStringLiteral("Operação Concluída!")) << rec.texts().join('\n').toStdString();
    EXPECT_NE(f.idNegociacao, primeira);
    EXPECT_EQ(escritos(), QStringLiteral("2 2 3 2 2 0"));
    // nothing is left to negotiate on contract 1
    f.CarregaContrato(1);
    EXPECT_EQ(f.LSV->topLevelItemCount(), 0);

    // an invoice already in a live negotiation is refused by the server
    negociacao::PedidoNegociacao p;
    p.contrato = negociacao::LeContrato(1);
    p.idFaturas = {f1};
    p.vlParcela = util::Dinheiro::centavos(1234);
    p.dtVencimento = QDate::currentDate().addDays(3);
    p.dtNegociacao = QDate::currentDate();
    const auto r = negociacao::GravaNegociacao(p);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("já está em outra negociação"))) << r.erro.toStdString();
    EXPECT_EQ(escritos(), QStringLiteral("2 2 3 2 2 0"));
}

// The due-date rule and the holder's data are checked before anything is written.
TEST_F(Negociacao, ChecksRunBeforeAnythingIsWritten)
{
    MessageRecorder rec;
    TfrmConfigurarNegociacaoPAI f;
    const QString regra = QStringLiteral("Tentativa inválida! Para gerar pagamentos a mensalidade deve ter um vencimento"
                                         " maior do que a data de hoje!");
    // bank 9 by parameter 9010: today is refused
    sql("update cntParametro set vlBoolean = true where idParametro = 9010");
    negocia(f, 1, {QStringLiteral("01/2031")}, QDate::currentDate());
    EXPECT_EQ(rec.last(), regra);
    EXPECT_EQ(escritos(), QStringLiteral("0 0 0 0 0 0"));
    // the branch's bank 3: today is accepted
    sql("update cntParametro set vlBoolean = false where idParametro = 9010");
    negocia(f, 1, {QStringLiteral("01/2031")}, QDate::currentDate());
    EXPECT_EQ(rec.last(), QStringLiteral("Operação Concluída!")) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(escritos(), QStringLiteral("1 1 1 1 1 0"));

    // a seven-digit postal code: the dialog cancelled writes nothing (its address service is out of reach)
    for (const QString &secao : {Local->nmSistema, QStringLiteral("Quorvane")})
        Local->Ini->WriteString(secao, QStringLiteral("EnderecoServicoCEP"), QStringLiteral("http://127.0.0.1:1"));
    fatura(2, "01/2031", "2031-01-10", "40.00");
    int dialogos = 0;
    testsupport::QuandoModal([&](QWidget *w) {
        ++dialogos;
        w->close();
    });
    negocia(f, 2, {QStringLiteral("01/2031")}, QDate::currentDate().addDays(3));
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(rec.texts().contains(
        QStringLiteral("Para efeitos de cobrança, é obrigatório o fornecimento do CEP do endereço do Titular.")));
    EXPECT_EQ(escritos(), QStringLiteral("1 1 1 1 1 0"));

    // an invalid CPF: refused, nothing written
    sql("update tbgLogradouro set cdCEP = '60000-777' where idLogradouro = 2");
    sql("update tbgPessoa set cdCPF = '12345678900' where idPessoa = 701");
    negocia(f, 2, {QStringLiteral("01/2031")}, QDate::currentDate().addDays(3));
    EXPECT_TRUE(rec.last().startsWith(QStringLiteral("Para efeitos de cobrança, é obrigatório o fornecimento do CPF/CNP")));
    EXPECT_EQ(escritos(), QStringLiteral("1 1 1 1 1 0"));
}

// A boleto the bank refuses takes the invoice, negotiation, links and history back with it.
TEST_F(Negociacao, RefusedBoletoRollsEverythingBack)
{
    MessageRecorder rec;
    sql("delete from cntParametro where nmParametro like 'BOLETO ADM ITAU - %'");
    TfrmConfigurarNegociacaoPAI f;
    negocia(f, 1, {QStringLiteral("01/2031"), QStringLiteral("02/2031")}, QDate::currentDate().addDays(3));
    EXPECT_TRUE(rec.last().startsWith(QStringLiteral("ERRO: Não foi possível gerar um boleto para esta parcela.\n")))
        << rec.last().toStdString();
    EXPECT_FALSE(rec.texts().contains(QStringLiteral("Operação Concluída!")));
    EXPECT_EQ(escritos(), QStringLiteral("0 0 0 0 0 0"));
    EXPECT_TRUE(f.BtnGravar->isEnabled());
}

TEST_F(Negociacao, ListAndDeletion)
{
    MessageRecorder rec;
    {
        TfrmConfigurarNegociacaoPAI c;
        negocia(c, 1, {QStringLiteral("01/2031"), QStringLiteral("02/2031")}, QDate::currentDate().addDays(3));
        ASSERT_EQ(rec.last(), QStringLiteral("Operação Concluída!")) << rec.texts().join('\n').toStdString();
    }
    TfrmNegociacao f;
    f.CarregaContrato(1);
    EXPECT_EQ(f.LblContrato->text(), QStringLiteral("1001"));
    ASSERT_EQ(f.LSV->topLevelItemCount(), 1);
    EXPECT_EQ(f.LSV->topLevelItem(0)->text(1), QStringLiteral("22,34"));
    EXPECT_EQ(f.LSV->topLevelItem(0)->text(3), QStringLiteral("Cliente pediu"));

    // without a selection only the selection is asked for
    f.btnExcluirNegociacao->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Você deve primeiramente selecionar uma Negociação"));
    f.LSV->setCurrentItem(f.LSV->topLevelItem(0));

    // a boleto cancel that fails leaves the negotiation as it was
    entraComo(8, QStringLiteral("SEMCANCELA"), {109000141, 109000154});
    f.btnExcluirNegociacao->click();
    EXPECT_TRUE(rec.last().startsWith(QStringLiteral("ERRO"))) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(escritos(), QStringLiteral("1 1 2 1 1 0"));

    // a paid negotiation is refused, also to whom holds the right, also on the server
    entraComo(10, QStringLiteral("NEGOCIA2"), kDireitos);
    sql("update cntFatura set vlPago = 22.34, dtPago = localtimestamp where idTipoFatura = 18");
    f.LSV->setCurrentItem(f.LSV->topLevelItem(0));
    f.btnExcluirNegociacao->click();
    EXPECT_EQ(rec.last(), QStringLiteral("A Negociação possui fatura(s) paga(s). Não é possível excluí-la"));
    QString erro;
    EXPECT_FALSE(negociacao::ExcluiNegociacao(f.LSV->topLevelItem(0)->data(0, Qt::UserRole).toInt(), erro));
    EXPECT_EQ(erro, QStringLiteral("A Negociação possui fatura(s) paga(s). Não é possível excluí-la"));
    EXPECT_EQ(escritos(), QStringLiteral("1 1 2 1 1 0"));

    // unpaid: deleted with its boleto, and the negotiated fees come back
    sql("update cntFatura set vlPago = null, dtPago = null where idTipoFatura = 18");
    f.btnExcluirNegociacao->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Negociação Excluída!")) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(f.LSV->topLevelItemCount(), 0);
    EXPECT_EQ(escritos(), QStringLiteral("0 0 0 1 0 0"));
    EXPECT_EQ(negociacao::FaturasAbertas(1).size(), 3);

    // without the right the screen says so
    {
        TfrmConfigurarNegociacaoPAI c;
        negocia(c, 1, {QStringLiteral("03/2031")}, QDate::currentDate().addDays(3));
    }
    entraComo(9, QStringLiteral("CONSULTA"), {109000141});
    f.CarregaContrato(1);
    ASSERT_EQ(f.LSV->topLevelItemCount(), 1);
    f.LSV->setCurrentItem(f.LSV->topLevelItem(0));
    f.btnExcluirNegociacao->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Seu usuário não tem permissão para excluir Negociação!"));
}

// The saved instalment's boleto printed from the negotiation screen and reprinted from the list's
// properties: the holder on the page, the barcode zbarimg reads, the boleto marked printed.
TEST_F(Negociacao, BoletoPrintedAndReprinted)
{
    if (!testsupport::temFerramentasPdf())
        GTEST_SKIP() << "pdftoppm, zbarimg, qpdf or pdfinfo missing";
    QTemporaryDir dir;
    QStringList pdfs;
    booklets::SaidaBoletosDasFaturas() = [&](report::Report &r) {
        // each file in a folder of its own, where its pages are read
        QDir().mkpath(dir.filePath(QString::number(pdfs.size())));
        pdfs << dir.filePath(QStringLiteral("%1/boleto.pdf").arg(pdfs.size()));
        r.exportPdf(pdfs.last());
    };
    struct Restaura {
        ~Restaura() { booklets::SaidaBoletosDasFaturas() = nullptr; }
    } restaura;
    auto impressos = [this] { return contagem(QStringLiteral("select count(*) from itauBoleto where flImpresso")); };

    MessageRecorder rec;
    TfrmConfigurarNegociacaoPAI c;
    EXPECT_FALSE(c.btnImprimirBoleto->isEnabled());
    negocia(c, 1, {QStringLiteral("01/2031"), QStringLiteral("02/2031")}, QDate::currentDate().addDays(3));
    ASSERT_EQ(rec.last(), QStringLiteral("Operação Concluída!")) << rec.texts().join('\n').toStdString();
    const QString barras = ownerValue("select cdCodBarras from itauBoleto").toString().trimmed();
    ASSERT_EQ(barras.size(), 44);
    ASSERT_TRUE(c.btnImprimirBoleto->isEnabled());
    rec.clear();
    c.btnImprimirBoleto->click();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join('\n').toStdString();
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(testsupport::pdfText(pdfs[0]).contains(QStringLiteral("Maria da Silva"))) << testsupport::pdfText(pdfs[0]).toStdString();
    EXPECT_EQ(testsupport::barrasDasPaginas(pdfs[0]), QList<QStringList>{QStringList{barras}});
    EXPECT_EQ(impressos(), 1);
    // an instalment list without a boleto prints nothing
    c.LSVFaturasDaNegociacao->clear();
    c.btnImprimirBoleto->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Verifique a forma de pagamento. Não existe boleto para impressão."));
    EXPECT_EQ(pdfs.size(), 1);

    // the reprint from the properties opened by a double click on the list
    sql("update itauBoleto set flImpresso = false");
    TfrmNegociacao f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    testsupport::QuandoModal([](QWidget *finder) { finder->close(); });
    f.show();
    f.CarregaContrato(1);
    ASSERT_EQ(f.LSV->topLevelItemCount(), 1);
    QStringList dialogo;
    testsupport::QuandoModal([&](QWidget *w) {
        auto *p = qobject_cast<TfrmPropNegociacao *>(w);
        if (!p) {
            ADD_FAILURE() << "not the properties dialog";
            w->close();
            return;
        }
        dialogo << p->LblJustificativa->text() << QString::number(p->LsvFaturas->topLevelItemCount());
        p->btnImprimirBoleto->click();
        p->idBoleto = 0;
        p->btnImprimirBoleto->click();
        p->close();
    });
    // a user's double click on the row: press, release, double click, release
    QApplication::processEvents();
    const QPoint ponto = f.LSV->visualItemRect(f.LSV->topLevelItem(0)).center();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(ponto), f.LSV->viewport()->mapToGlobal(QPointF(ponto)), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.LSV->viewport(), &e);
    }
    EXPECT_EQ(dialogo, (QStringList{QStringLiteral("Cliente pediu"), QStringLiteral("2")}));
    ASSERT_EQ(pdfs.size(), 2);
    EXPECT_EQ(testsupport::barrasDasPaginas(pdfs[1]), QList<QStringList>{QStringList{barras}});
    EXPECT_EQ(impressos(), 1);
    EXPECT_EQ(rec.last(), QStringLiteral("Não Há boleto para esta Fatura de Negociação!"));
}
