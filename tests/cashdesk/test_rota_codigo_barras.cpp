// Barcodes and digitable lines read at the desk, driven through the settlement screen: the field and
// Enter, F6 with the line dialog, the plan-or-cemetery question; which page opens with which debtor and
// reference, and what is said when nothing is found.
#include "banking/regras/Bancos.h"
#include "cashdesk/baixa/LeituraDeBoleto.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "cashdesk/telas/frmBoletoLinhaDigitavel.h"
#include "cashdesk/telas/frmEscolherTipoFatura.h"
#include "core/Local.h"
#include "core/ui/FloatEdt.h"
#include "tests/support/FrameDeBaixaTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

using cashdesk::TfrmBaixaUnificada;
using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

const QString kIndisponivel = QStringLiteral("Esta opção ainda não está disponível.");
const QString kTamanho = QStringLiteral("ERRO: O tamanho do código de barras é inválido!");
const QString kBancoDesconhecido = QStringLiteral("O boleto não foi identificado! Pesquise a fatura manualmente.");
const QString kBoletoDesconhecido = QStringLiteral("O boleto não foi identificado! Não é possível baixar esta fatura.");

// The test frame, remembering what the screen loaded into it.
class FrameQueLembra : public testsupport::TFrameDeBaixaTeste {
public:
    void ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor) override
    {
        carregados << QStringLiteral("%1 %2 %3").arg(ID).arg(Referencia).arg(UsouLeitor ? "leitor" : "manual");
        TFrameDeBaixaTeste::ExibeInformacoes(ID, Referencia, UsouLeitor);
    }
    QStringList carregados;
};

// On the land-lot page the charges are the sub-items after the fine: interest, inflation and expenses.
class FrameDeLoteamento : public FrameQueLembra {
public:
    void MontaFaturasAbertas(int ID) override
    {
        FrameQueLembra::MontaFaturasAbertas(ID);
        QSignalBlocker b(lsvFaturasAbertas);
        for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
            item->setText(5, QStringLiteral("1,50"));
            item->setText(6, QStringLiteral("0,25"));
            item->setText(7, QStringLiteral("0,75"));
        }
    }
};

void tecla(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &texto = {})
{
    QKeyEvent k(QEvent::KeyPress, key, mods, texto);
    QApplication::sendEvent(w, &k);
}

// Types a text into a field one key at a time.
void digita(QWidget *w, const QString &texto)
{
    for (QChar c : texto)
        tecla(w, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Space, Qt::NoModifier, QString(c));
}

void clica(QWidget *w)
{
    const QPointF p(2, 2);
    QMouseEvent solta(QEvent::MouseButtonRelease, p, QPointF(w->mapToGlobal(QPoint(2, 2))), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &solta);
}

class RotaCodigoDeBarras : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        entraComo(910, QStringLiteral("CAIXA1"), {103010000});
        // Plan contract 12345 (id 10) with an open March 2024; land-lot contract 10 lists the same invoices.
        sql(QStringLiteral(
            "insert into cntContrato (idContrato, cdContrato) overriding system value values (10, 12345), (11, 777);"
            "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlJuros, vlMulta) values"
            " (10, '03/2024', '2024-03-10', 100.00, 1.50, 2.00), (10, '04/2024', '2024-04-10', 100.00, 0, 0);"
            "insert into CmtContrato (idContrato, cdContrato) overriding system value values (50, 555);"
            "insert into cmtVenda (idVenda, idContrato, cdVenda) overriding system value values (60, 50, 1234);"
            "insert into cnvLocacao (idLocacao, idContrato, cdLocacao) overriding system value values (70, 10, 1234);"
            "insert into cnvVenda (idVenda, idContrato, cdVenda) overriding system value values (80, 10, 1234);"
            // The optical order and the land-lot contract the routing looks up, with the least they hang from.
            "insert into dbOS.OS (idOS, cdOS) overriding system value values (123456, 'OS-123456');"
            "insert into dbOS.Fatura (idOS, cdReferencia, vlFatura, dtVencimento) values (123456, '01/2024', 10, '2024-01-10');"
            "insert into dbLoteamento.quadra (idQuadra) overriding system value values (1);"
            "insert into dbLoteamento.lote (idLote, idQuadra) overriding system value values (1, 1);"
            "insert into dbLoteamento.logradouro (idLogradouro, dsLogradouro) overriding system value values (1, 'RUA');"
            "insert into dbLoteamento.contrato (idContrato, nmCliente, idLote, idLogradouro) overriding system value"
            " values (10, 'CLIENTE', 1, 1);"));
        tela = std::make_unique<TfrmBaixaUnificada>();
        for (int p : {TfrmBaixaUnificada::pgQuorvane, TfrmBaixaUnificada::pgCemiterioJazigo,
                      TfrmBaixaUnificada::pgCemiterioManutencao, TfrmBaixaUnificada::pgOSLentavia,
                      TfrmBaixaUnificada::pgLoteamento, TfrmBaixaUnificada::pgLocacaoMaterial,
                      TfrmBaixaUnificada::pgVendaMaterial}) {
            frames[p] = p == TfrmBaixaUnificada::pgLoteamento ? new FrameDeLoteamento : new FrameQueLembra;
            tela->RegistraFrame(p, frames[p]);
        }
        tela->show();
        QApplication::processEvents();
    }

    // Reads a barcode as the scanner does: the digits into the field, then Enter.
    void le(const QString &codigo)
    {
        tela->LimpaTela();
        for (FrameQueLembra *f : frames)
            if (f)
                f->carregados.clear();
        rec.clear();
        tela->edtCdBarras->setText(codigo);
        tecla(tela->edtCdBarras, Qt::Key_Return);
    }

    // What the screen shows after a read: page, what its frame loaded, the messages.
    QString carregado() const
    {
        const FrameQueLembra *f = frames[tela->PaginaAtual()];
        return f && !f->carregados.isEmpty() ? f->carregados.join(QLatin1Char('|')) : QString();
    }

    // An open invoice of contract 10 with a boleto in `tabela` of that nosso número; returns the reference.
    void boleto(const QString &tabela, const QString &nn, const QString &ref)
    {
        sql(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura) values (10, '%1', '2030-01-10', 50);"
                           "insert into %2 (idFatura, nnNossoNumero) select max(idFatura), '%3' from cntFatura;")
                .arg(ref, tabela, nn));
    }

    MessageRecorder rec;
    std::unique_ptr<TfrmBaixaUnificada> tela;
    std::array<FrameQueLembra *, TfrmBaixaUnificada::QtdPaginas> frames{};
};

// The program's own barcodes: page, debtor and reference by kind, the look-ups that find nothing and the
// codes that are not read at all. The field is emptied in every case.
TEST_F(RotaCodigoDeBarras, OwnBarcodesByKind)
{
    const int planoP = TfrmBaixaUnificada::pgQuorvane, manut = TfrmBaixaUnificada::pgCemiterioManutencao;
    const struct {
        const char *codigo;
        int pagina;
        const char *carregado;
        QString mensagem;
    } casos[] = {
        {"0100012345032024", planoP, "10 03/2024 leitor", {}},
        // Month 00 is a cemetery booklet's annual instalment: straight to the maintenance page.
        {"0100000555002024", manut, "50 00/2024 leitor", {}},
        {"10000555032024", manut, "50 03/2024 leitor", {}},
        {"110001234005", TfrmBaixaUnificada::pgCemiterioJazigo, "60 005 leitor", {}},
        {"120001234012", TfrmBaixaUnificada::pgCemiterioJazigo, "60 012 leitor", {}},
        // An optical-shop order: 0000 is the down payment, 0203 the instalment 02/3.
        {"9900001234560000", TfrmBaixaUnificada::pgOSLentavia, "123456 Entrada leitor", {}},
        {"9900001234560203", TfrmBaixaUnificada::pgOSLentavia, "123456 02/3 leitor", {}},
        // Not found: the message, then back to the search page.
        {"0100099999032024", 0, "", QStringLiteral("ERRO: O contrato 00099999 não foi localizado!")},
        {"10000556032024", 0, "", QStringLiteral("ERRO: O contrato 000556 não foi localizado!")},
        {"110009999005", 0, "", QStringLiteral("ERRO: A venda 0009999 não foi localizada!")},
        {"9900000000070000", 0, "", QStringLiteral("ERRO: A OS 0000000007 não foi localizada!")},
        {"9940000000000000", 0, "", QStringLiteral("ERRO: A OS 4000000000 não foi localizada!")},
        {"13000009900000001", 0, "", QStringLiteral("ERRO: Contrato [ 99 ] não foi localizado!")},
        // Convalescent material: a rental and a sale by their codes.
        {"050001234001", TfrmBaixaUnificada::pgLocacaoMaterial, "70 001 leitor", {}},
        {"060001234001", TfrmBaixaUnificada::pgVendaMaterial, "80 001 leitor", {}},
        {"050009999001", 0, "", QStringLiteral("ERRO: A locação 0009999 não foi localizada!")},
        {"060009999001", 0, "", QStringLiteral("ERRO: A Venda 0009999 não foi localizada!")},
        // A prefix of no kind: nothing happens.
        {"0200012345032024", 0, "", {}},
        // Lengths: none of ours, or not the one of its kind.
        {"010001234503202", 0, "", kTamanho},
        {"010001234503", 0, "", kTamanho},
        {"", 0, "", kTamanho},
    };
    for (const auto &c : casos) {
        const QString codigo = QString::fromLatin1(c.codigo);
        le(codigo);
        EXPECT_EQ(tela->PaginaAtual(), c.pagina) << c.codigo;
        EXPECT_EQ(carregado(), QString::fromLatin1(c.carregado)) << c.codigo;
        EXPECT_EQ(rec.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem}) << c.codigo;
        EXPECT_TRUE(tela->edtCdBarras->text().isEmpty()) << c.codigo;
        if (!c.mensagem.isEmpty() && c.mensagem != kIndisponivel && c.mensagem != kTamanho) {
            EXPECT_EQ(rec.messages.last().kind, MessageSink::Kind::Error) << c.codigo;
        }
    }
}

// A land-lot barcode ticks the first open row at once and its
// amount with its charges (fine 2,00, interest 1,50, inflation 0,25, expenses 0,75) is in the total once;
// the discount stays hidden.
TEST_F(RotaCodigoDeBarras, LandLotTicksItsFirstRow)
{
    tela->edtDesconto->show();
    le(QStringLiteral("13000001000000042"));
    ASSERT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLoteamento);
    EXPECT_EQ(carregado(), QStringLiteral("10 00000042 leitor"));
    QTreeWidget *l = frames[TfrmBaixaUnificada::pgLoteamento]->lsvFaturasAbertas;
    ASSERT_EQ(l->topLevelItemCount(), 2);
    EXPECT_EQ(l->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(l->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 104.50);
    EXPECT_TRUE(tela->edtDesconto->isHidden());
    EXPECT_TRUE(tela->lblDesconto->isHidden());
    EXPECT_TRUE(tela->btnBaixar()->isEnabled());
}

// A contract code that is also a cemetery contract's asks which one: a click on a picture marks its
// option (and clears the other), OK without a mark is refused and the dialog stays, OK goes to the chosen
// page; closing it leaves the search page as it was.
TEST_F(RotaCodigoDeBarras, PlanOrCemeteryQuestion)
{
    sql(QStringLiteral("insert into CmtContrato (idContrato, cdContrato) overriding system value values (51, 12345)"));
    const QString codigo = QStringLiteral("0100012345032024");

    // Quorvane through its picture, after an OK with nothing marked and a change of mind.
    QStringList perguntas;
    testsupport::NoSeletor<cashdesk::TfrmEscolherTipoFatura>([&](cashdesk::TfrmEscolherTipoFatura *d) {
        perguntas << d->windowTitle();
        EXPECT_FALSE(d->rdbQuorvane->isChecked());
        EXPECT_FALSE(d->rdbCemiterio->isChecked());
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        perguntas << rec.last();
        clica(d->imgCemiterio);
        EXPECT_TRUE(d->rdbCemiterio->isChecked());
        clica(d->imgQuorvane);
        EXPECT_TRUE(d->rdbQuorvane->isChecked());
        EXPECT_FALSE(d->rdbCemiterio->isChecked());
        clica(d->imgQuorvane);   // a second click takes the mark away again
        EXPECT_FALSE(d->rdbQuorvane->isChecked());
        clica(d->imgQuorvane);
        d->btnOK->click();
    });
    le(codigo);
    EXPECT_EQ(perguntas, (QStringList{QStringLiteral("Tipo de fatura"), QStringLiteral("Marque uma das duas opções.")}));
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgQuorvane);
    EXPECT_EQ(carregado(), QStringLiteral("10 03/2024 leitor"));

    // Cemetery through its radio button.
    testsupport::NoSeletor<cashdesk::TfrmEscolherTipoFatura>([](cashdesk::TfrmEscolherTipoFatura *d) {
        d->rdbCemiterio->click();
        d->btnOK->click();
    });
    le(codigo);
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgCemiterioManutencao);
    EXPECT_EQ(carregado(), QStringLiteral("51 03/2024 leitor"));

    // Closed with Esc: nothing more.
    testsupport::NoSeletor<cashdesk::TfrmEscolherTipoFatura>([](cashdesk::TfrmEscolherTipoFatura *d) {
        d->rdbQuorvane->click();
        tecla(d->rdbQuorvane, Qt::Key_Escape);
    });
    le(codigo);
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza);
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_TRUE(tela->edtCdBarras->text().isEmpty());

    // A plan code no cemetery contract has does not ask.
    sql(QStringLiteral("insert into cntContrato (idContrato, cdContrato) overriding system value values (12, 12346)"));
    le(QStringLiteral("0100012346032024"));
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgQuorvane);
    EXPECT_EQ(carregado(), QStringLiteral("12 03/2024 leitor"));
}

// 44-digit boletos of each bank table, composed by the bank rules the boletos are issued with: found by
// their nosso número (as digits, an 11-digit one beyond 32 bits too) and loaded on page 1 with their
// invoice's reference. Another bank is refused; a nosso número without a boleto is not found.
TEST_F(RotaCodigoDeBarras, BankBoletos)
{
    using namespace banking;
    auto entrada = [](qint64 seq, const QString &agencia, const QString &conta, const QString &carteira,
                      const QString &convenio) {
        EntradaBoleto e;
        e.agencia = agencia;
        e.conta = conta;
        e.carteira = carteira;
        e.convenio = convenio;
        e.sequencia = seq;
        e.idFatura = 1;
        e.vencimento = QDate(2030, 1, 10);
        e.valor = *util::Dinheiro::deTexto(u"50.00");
        return e;
    };
    const struct {
        const char *tabela;
        BoletoCalculado b;
        const char *ref;
    } casos[] = {
        {"bbBoleto", CalculaBoletoBB(entrada(1234567890, "1234-5", "12345-6", "17", "1234567")), "01/2031"},
        {"sanBoleto", CalculaBoletoSantander(entrada(7654321, "1234-5", "12345-6", "", "7654321")), "02/2031"},
        {"braBoleto", CalculaBoletoBradesco(entrada(98765432109, "1234-5", "12345-6", "09", "")), "03/2031"},
        {"itauBoleto", CalculaBoletoItau(entrada(87654321, "1234", "12345-6", "109", "")), "04/2031"},
        {"graBoleto", CalculaBoletoGrafeno(entrada(55555555555, "0001-9", "12345-6", "09", "")), "05/2031"},
    };
    for (const auto &c : casos) {
        ASSERT_EQ(c.b.cdCodBarras.size(), 44) << c.tabela;
        boleto(QString::fromLatin1(c.tabela), c.b.nnNossoNumero, QString::fromLatin1(c.ref));
        le(c.b.cdCodBarras);
        EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgQuorvane) << c.tabela;
        EXPECT_EQ(carregado(), QStringLiteral("10 %1 leitor").arg(QString::fromLatin1(c.ref))) << c.tabela;
        EXPECT_TRUE(rec.texts().isEmpty()) << c.tabela << " " << rec.last().toStdString();
    }
    // Itaú's nosso número is characters 23 to 30, whatever the rest says.
    cashdesk::LeituraDeBoleto lido;
    QString erro;
    QString itau = casos[3].b.cdCodBarras;
    itau.replace(30, 14, QStringLiteral("99999999999999"));
    ASSERT_TRUE(cashdesk::LeCodBarrasBoleto(itau, lido, erro)) << erro.toStdString();
    EXPECT_EQ(lido.nnNossoNumero, QStringLiteral("87654321"));
    EXPECT_EQ(lido.cdContrato, QStringLiteral("12345"));
    EXPECT_EQ(lido.cdReferencia, QStringLiteral("04/2031"));
    EXPECT_GT(lido.idBoleto, 0);
    // "247" is read at 26 to 36 from the same table.
    boleto(QStringLiteral("graBoleto"), QStringLiteral("12345678901"), QStringLiteral("06/2031"));
    le(QStringLiteral("2479") + QString(21, QLatin1Char('0')) + QStringLiteral("12345678901") + QStringLiteral("00000000"));
    EXPECT_EQ(carregado(), QStringLiteral("10 06/2031 leitor"));

    // Another bank, and a nosso número without a boleto: the message, then the search page again.
    for (const auto &[codigo, mensagem] :
         {std::pair{QStringLiteral("104") + QString(41, QLatin1Char('1')), kBancoDesconhecido},
          std::pair{QStringLiteral("341") + QString(41, QLatin1Char('2')), kBoletoDesconhecido}}) {
        le(codigo);
        EXPECT_EQ(rec.texts(), QStringList{mensagem}) << codigo.toStdString();
        EXPECT_EQ(rec.messages.last().kind, MessageSink::Kind::Error);
        EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza);
        EXPECT_TRUE(tela->edtCdBarras->text().isEmpty());
    }
}

// F6 and the digitable line of a booklet boleto of the group's beneficiary: typed into the dialog, Enter
// acts as OK; the 15-digit nosso número (beyond 32 bits) is found and page 1 opens with the boleto's
// contract and reference. Another beneficiary, an unknown boleto and a line typed only in part are
// reported and clear the screen; Cancelar and Esc change nothing.
TEST_F(RotaCodigoDeBarras, DigitableLine)
{
    sql(QStringLiteral(
        "insert into tbgCedente (idCedente, cdCedente) overriding system value values (70, '998877');"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura) values (11, '07/2031', '2031-07-10', 80);"
        "insert into bltBoleto (idFatura, nnNossoNumero) select max(idFatura), '240000000016720' from cntFatura;"));
    // Fields of a line: free field = beneficiary 998877, its digit, nosso número 240 1 000 4 000016720, digit.
    auto linha = [](const QString &cedente, const QString &nn) {
        const QString livre = cedente + QStringLiteral("0") + nn.mid(0, 3) + QStringLiteral("1") + nn.mid(3, 3)
                              + QStringLiteral("4") + nn.mid(6, 9) + QStringLiteral("0");
        return QStringLiteral("1049") + livre.mid(0, 1) + QStringLiteral(".") + livre.mid(1, 4) + QStringLiteral("0 ")
               + livre.mid(5, 5) + QStringLiteral(".") + livre.mid(10, 5) + QStringLiteral("0 ") + livre.mid(15, 5)
               + QStringLiteral(".") + livre.mid(20, 5) + QStringLiteral("0 1 10000000008000");
    };
    const QString certa = linha(QStringLiteral("998877"), QStringLiteral("240000000016720"));
    ASSERT_EQ(certa.size(), 54);

    auto f6 = [&](const QString &texto, bool ok) {
        tela->LimpaTela();
        for (FrameQueLembra *f : frames)
            if (f)
                f->carregados.clear();
        rec.clear();
        testsupport::NoSeletor<cashdesk::TfrmBoletoLinhaDigitavel>([&](cashdesk::TfrmBoletoLinhaDigitavel *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Linha Digitável"));
            EXPECT_EQ(d->focusWidget(), d->EdtLinhaDigitavel);
            QString digitos = texto;
            digitos.remove(QLatin1Char('.')).remove(QLatin1Char(' '));
            digita(d->EdtLinhaDigitavel, digitos);
            if (ok)
                tecla(d->EdtLinhaDigitavel, Qt::Key_Return);
            else
                d->btnCancelar->click();
        });
        tecla(tela->edtCdBarras, Qt::Key_F6);
    };

    f6(certa, true);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.last().toStdString();
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgQuorvane);
    EXPECT_EQ(carregado(), QStringLiteral("11 07/2031 leitor"));

    const struct {
        QString linha;
        QString mensagem;
    } falhas[] = {
        {linha(QStringLiteral("112233"), QStringLiteral("240000000016720")),
         QStringLiteral("O cedente não foi identificado! Este boleto não pertence ao Vevev Marvento.")},
        {linha(QStringLiteral("998877"), QStringLiteral("240000000016721")), kBoletoDesconhecido},
        {certa.left(30), QStringLiteral("ERRO: A linha digitável deve ter 47 números!")},
    };
    for (const auto &f : falhas) {
        tela->MostraPagina(TfrmBaixaUnificada::pgQuorvane);
        f6(f.linha, true);
        EXPECT_EQ(rec.texts(), QStringList{f.mensagem}) << f.linha.toStdString();
        EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza);
        EXPECT_TRUE(carregado().isEmpty());
    }

    // Cancelar: nothing read, nothing said.
    f6(certa, false);
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza);

    // The reader itself: dots and blanks go, anything else is no line.
    cashdesk::LeituraDeBoleto lido;
    QString erro;
    ASSERT_TRUE(cashdesk::LeLinhaDigitavel(certa, lido, erro));
    EXPECT_EQ(lido.nnNossoNumero, QStringLiteral("240000000016720"));
    EXPECT_EQ(lido.idContrato, 11);
    EXPECT_EQ(lido.cdContrato, QStringLiteral("777"));
    QString torta = certa;
    torta[3] = QLatin1Char('x');
    EXPECT_FALSE(cashdesk::LeLinhaDigitavel(torta, lido, erro));
    EXPECT_EQ(erro, QStringLiteral("ERRO: A linha digitável deve conter somente números!"));
    EXPECT_EQ(lido.idContrato, 0);
}

} // namespace
