/*
 * Prints or previews the booklets or payment slips of three or four contracts together, one class
 * serving the variants through tipo. The constructor builds the fields that variant needs, and
 * both buttons end in Imprimir, which differs only in where the report goes. Imprimir validates
 * the codes and the period, asks about invoices already printed, loads the rows and demands the
 * same page count from each contract. Only then is the report prepared and passed, with an output
 * callback, to the functions that record the printing. A preview is shown after that recording
 * step.
 */
#include "booklets/telas/frmImpMultipla.h"

#include "booklets/impressao/ImpressaoBoleto.h"
#include "booklets/telas/CamposImpressao.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/MessageSink.h"
#include "core/report/Report.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpCarne4);
QV_REGISTRA_TELA(TfrmImpCarneGrande3);
QV_REGISTRA_TELA(TfrmImpBoleto3);

namespace {

// Both tables are indexed by the position of the field in edtContratos. The variants with three
// contracts use the first three entries.
const char *const kNomesCampos[] = {"edtPrimeiroContrato", "edtSegundoContrato", "edtTerceiroContrato", "edtQuartoContrato"};
const char *const kOrdinais[] = {"primeiro", "segundo", "terceiro", "quarto"};

} // namespace

TfrmImpMultipla::TfrmImpMultipla(Tipo t, QWidget *parent) : TfrmSimples(parent), tipo(t)
{
    // This count drives the number of contract fields, and Imprimir later takes it from
    // edtContratos.size() instead of testing the type again.
    const int n = tipo == Tipo::Carne4 ? 4 : 3;
    const QString nome = tipo == Tipo::Carne4 ? QStringLiteral("frmImpCarne4")
                         : tipo == Tipo::CarneGrande3 ? QStringLiteral("frmImpCarneGrande3")
                                                      : QStringLiteral("frmImpBoleto3");
    auto *v = IniciaDialogo(nome, boleto() ? QStringLiteral("Impressão Múltipla de Boletos")
                                           : QStringLiteral("Impressão Múltipla de Carnês"),
                            QSize(560, 253));
    // Qt deletes the window once it closes, so it has to be created with new, and a pointer to it
    // must not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString numero = n == 4 ? QStringLiteral("quatro") : QStringLiteral("três");
    // The first arg fills %1 with the digit, and the second call fills %2 to %4 in one go. For the
    // slips this reads "digitar 3 números" and "Os três contratos ... nos boletos".
    auto *regras = new QLabel(
        QStringLiteral("Para usar esta tela de impressão você deve seguir duas regras:\n"
                       "1 - Você deve digitar %1 números de contrato.\n"
                       "2 - Os %2 contratos devem ter a mesma quantidade de folhas nos %3.\n%4")
            .arg(n)
            .arg(numero, boleto() ? QStringLiteral("boletos") : QStringLiteral("carnês"),
                 boleto() ? QStringLiteral("Lembre-se que mensalidades pagas não saem na impressão dos boletos.")
                          : QStringLiteral("Lembre-se que mensalidades pagas não saem na impressão dos carnês")),
        this);
    regras->setStyleSheet(QStringLiteral("background: #FFF3C4; padding: 4px;"));
    v->addWidget(regras);
    auto *g = new QGridLayout;
    for (int i = 0; i < n; ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(kNomesCampos[i]));
        // Two contracts per row, each taking a label and an edit column. Index 2 lands on row 1,
        // columns 0 and 1; index 3 on row 1, columns 2 and 3.
        g->addWidget(new QLabel(QStringLiteral("Contrato %1:").arg(i + 1), this), i / 2, (i % 2) * 2);
        g->addWidget(e, i / 2, (i % 2) * 2 + 1);
        edtContratos << e;
    }
    v->addLayout(g);
    auto *r = new QHBoxLayout;
    r->addWidget(new QLabel(QStringLiteral("Ref. Inicial:"), this));
    edtRefInicial = booklets::NovoCampoReferencia(this, QStringLiteral("edtRefInicial"));
    r->addWidget(edtRefInicial);
    r->addWidget(new QLabel(QStringLiteral("Ref. Final:"), this));
    edtRefFinal = booklets::NovoCampoReferencia(this, QStringLiteral("edtRefFinal"));
    r->addWidget(edtRefFinal);
    r->addStretch();
    v->addLayout(r);
    // The message widgets are created for Carne4 alone, so code shared by the variants must check
    // the type or the pointer before touching them.
    if (tipo == Tipo::Carne4) {
        auto *m = new QHBoxLayout;
        rdbMensagensPadrao = new QRadioButton(QStringLiteral("Mensagens Padrão"), this);
        rdbMensagensPersonalizadas = new QRadioButton(QStringLiteral("Mensagens Personalizadas"), this);
        m->addWidget(rdbMensagensPadrao);
        m->addWidget(rdbMensagensPersonalizadas);
        v->addLayout(m);
        lblMensagem = new QLabel(QStringLiteral("ATENÇÃO: As mensagens personalizadas serão as mesmas nos quatro carnês, "
                                                "não importa a Empresa do contrato de cada uma. "),
                                 this);
        v->addWidget(lblMensagem);
        for (int i = 0; i < 6; ++i) {
            edtMsg[i] = new QLineEdit(this);
            edtMsg[i]->setObjectName(QStringLiteral("edtMsg%1").arg(i + 1));
            v->addWidget(edtMsg[i]);
            // textEdited fires for typing but not for changes made by code, so the clear() in
            // rdbMensagensPadraoClick does not switch the choice back to custom messages.
            connect(edtMsg[i], &QLineEdit::textEdited, this, [this] {
                rdbMensagensPersonalizadas->setChecked(true);
            });
        }
        connect(rdbMensagensPadrao, &QRadioButton::clicked, this, [this] { rdbMensagensPadraoClick(); });
        connect(rdbMensagensPersonalizadas, &QRadioButton::clicked, this, [this] { rdbMensagensPersonalizadasClick(); });
    }
    auto *b = new QHBoxLayout;
    b->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    b->addWidget(btnImprimir);
    b->addWidget(btnVisualizar);
    for (QPushButton *p : {btnImprimir, btnVisualizar})
        p->setAutoDefault(false);
    v->addLayout(b);

    Imprime = [](report::Report &rpt) { rpt.print(); };
    Visualiza = [this](report::Report &rpt) { rpt.preview(this); };
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Imprimir(false); }); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] {
        ExecutaAcao([this] {
            Local->MSG_Carregando(boleto() ? QStringLiteral("Gerando boletos...\nAguarde...")
                                           : QStringLiteral("Gerando carnês...\nAguarde..."));
            // The wait message is closed on both paths, and the exception is rethrown so that
            // ExecutaAcao still receives it.
            try {
                Imprimir(true);
            } catch (...) {
                Local->CarregandoFechar();
                throw;
            }
            Local->CarregandoFechar();
        });
    });
}

void TfrmImpMultipla::FormShow()
{
    TfrmSimples::FormShow();
    if (tipo == Tipo::Carne4) {
        // Read once per showing and used by Imprimir, where it waives the print history check for
        // Carne4.
        flPermissaoImpressaoSemHistorico = Local->TemPermissao(booklets::kOpImpressaoSemHistorico);
        rdbMensagensPadrao->setChecked(true);
        // setChecked does not emit clicked, so the handler is called directly to hide the warning
        // and to clear and disable the message fields.
        rdbMensagensPadraoClick();
    }
    edtContratos.first()->setFocus();
}

void TfrmImpMultipla::rdbMensagensPadraoClick()
{
    lblMensagem->setVisible(false);
    for (QLineEdit *e : edtMsg) {
        e->clear();
        e->setEnabled(false);
    }
}

void TfrmImpMultipla::rdbMensagensPersonalizadasClick()
{
    lblMensagem->setVisible(true);
    for (QLineEdit *e : edtMsg)
        e->setEnabled(true);
}

// Supplies the plural noun for the page count message in Imprimir. Boleto3 leaves the switch and
// takes the final return, which also gives the function a result on every path.
QString TfrmImpMultipla::NomeDoTipo() const
{
    switch (tipo) {
    case Tipo::Carne4: return QStringLiteral("quatro carnês");
    case Tipo::CarneGrande3: return QStringLiteral("três carnês");
    case Tipo::Boleto3: break;
    }
    return QStringLiteral("três boletos");
}

void TfrmImpMultipla::Imprimir(bool visualiza)
{
    QStringList cds;
    // Blank fields are looked for in all positions before any code is checked for digits, so an
    // incomplete form gets the general message and not one about a single field.
    for (QLineEdit *e : edtContratos)
        if (e->text().trimmed().isEmpty()) {
            Local->MSG_OK(edtContratos.size() == 4 ? QStringLiteral("Você deve digitar quatro números de contrato.")
                                                   : QStringLiteral("Você deve digitar três números de contrato."),
                          true);
            edtContratos.first()->setFocus();
            return;
        }
    for (int i = 0; i < edtContratos.size(); ++i) {
        if (!booklets::CodigoSoDigitos(edtContratos[i]->text().trimmed())) {
            Local->MSG_OK(QStringLiteral("O %1 número contrato está errado! Digite apenas números")
                              .arg(QString::fromLatin1(kOrdinais[i])),
                          true);
            edtContratos[i]->setFocus();
            return;
        }
        cds << edtContratos[i]->text().trimmed();
    }
    booklets::PeriodoReferencias periodo;
    // A false result ends the operation before any query on the period; the text passed in is the
    // one for a start later than the end.
    if (!booklets::LeReferencias(edtRefInicial, edtRefFinal, periodo,
                                 QStringLiteral("ERRO: A primeira data de vencimento não deve ser maior que a segunda!")))
        return;

    // Reprint rules for booklets; slips skip this block. Contracts are examined in the order
    // typed, and the first refusal stops the whole print, since the booklets come out together.
    if (!boleto()) {
        for (const QString &cd : cds) {
            if (booklets::QtdFaturasJaImpressas(cd, periodo) == 0)
                continue;
            const QString aviso =
                QStringLiteral("AVISO: Há faturas neste período que já foram impressas em outro carnê do contrato %1.\n\n").arg(cd);
            // With the permission the user is asked and may go on. Without it the comma expression
            // shows the message and then yields false, so the print ends there.
            const bool segue = Local->TemPermissao(booklets::kOpImprimeIntervaloImpresso)
                                   ? Local->MSG_SIM_NAO(aviso + QStringLiteral("Deseja imprimir mesmo assim?")) == mrYes
                                   : (Local->MSG_OK(aviso + QStringLiteral("Você não tem permissão para imprimir o carnê com este intervalo."), true), false);
            if (!segue) {
                edtRefInicial->setFocus();
                return;
            }
        }
        if (tipo == Tipo::Carne4 && !flPermissaoImpressaoSemHistorico)
            for (const QString &cd : cds)
                if (!booklets::PossuiHistoricoDeImpressao(cd)) {
                    Local->MSG_OK(QStringLiteral("Contrato sem histórico de Impressão, gentileza verificar o pré-Contrato do Mesmo."));
                    return;
                }
    }
    // This check applies to both kinds, with its own count function for each. One question is
    // asked per affected contract, and any answer other than yes cancels the whole print.
    for (const QString &cd : cds) {
        const bool naGrafica = boleto() ? booklets::QtdBoletosNaGrafica(cd, periodo) > 0
                                        : booklets::QtdFaturasNaGrafica(cd, periodo) > 0;
        if (!naGrafica)
            continue;
        const QString pergunta =
            boleto() ? QStringLiteral("AVISO: No contrato %1 há faturas neste período que já foram impressas na gráfica.\n\n"
                                      "Deseja imprimir mesmo assim?").arg(cd)
                     : QStringLiteral("AVISO: Há faturas neste período que já foram impressas na gráfica.\n\n"
                                      "Deseja imprimir mesmo assim?");
        if (Local->MSG_SIM_NAO(pergunta) != mrYes) {
            edtRefInicial->setFocus();
            return;
        }
    }

    // The rows and each contract's page count.
    std::unique_ptr<booklets::LinhasDoCarne> linhas;
    std::unique_ptr<db::Query> boletos;
    // Declared after the row holders and therefore destroyed before them, so the data it points to
    // outlives it.
    report::Report rpt;
    // Captures by reference, so it can be defined before the rows are loaded; it must be called
    // only afterwards. Codes are compared as numbers, so a typed 00123 matches 123. The count
    // comes from the first matching row, and a contract with no rows counts 0.
    auto contaPaginas = [&](const QString &cd) {
        if (boleto()) {
            return boletos->locate(QStringLiteral("cdContrato"), cd.toInt()) ? boletos->fieldByName(QStringLiteral("QtdFaturas")).asInteger() : 0;
        }
        for (int r = 0; r < linhas->rowCount(); ++r)
            if (linhas->valor(r, QStringLiteral("cdContrato")).toLongLong() == cd.toLongLong())
                return linhas->valor(r, QStringLiteral("qtdFaturas")).toInt();
        return 0;
    };
    if (boleto()) {
        boletos = booklets::MontaQryBoletos(cds, periodo);
        Local->SalvaTextoSQL(boletos.get(), QStringLiteral("Boletos3.sql"));
    } else {
        booklets::PedidoCarne pedido;
        pedido.contratos = cds;
        pedido.periodo = periodo;
        pedido.multiplo = true;
        // The type test comes first because the radio button exists only for Carne4; the short
        // circuit keeps the other booklet variant from dereferencing it.
        pedido.mensagensPadrao = tipo != Tipo::Carne4 || rdbMensagensPadrao->isChecked();
        // Null entries are skipped, so a variant without message fields sends an empty list.
        for (QLineEdit *e : edtMsg)
            if (e)
                pedido.mensagens << e->text();
        linhas = booklets::MontaQryCarne(pedido, Local->Copyright);
    }
    QList<int> contagens;
    bool iguais = true;
    for (const QString &cd : cds) {
        contagens << contaPaginas(cd);
        // Comparing with the first count is enough to show that they are all equal. Counts of 12,
        // 12 and 10 turn iguais false at the third, and the loop still goes on so that the message
        // can list every contract.
        iguais = iguais && contagens.last() == contagens.first();
    }
    if (!iguais) {
        QStringList l;
        for (int i = 0; i < cds.size(); ++i)
            l << QStringLiteral("    O contrato %1 possui %2 folhas.").arg(cds[i]).arg(contagens[i]);
        Local->MSG_OK(QStringLiteral("Não é possível imprimir os %1, pois eles não têm a mesma quantidade de folhas!\n\n")
                              .arg(NomeDoTipo()) + l.join(QLatin1Char('\n')),
                      true);
        return;
    }
    // The counts are equal at this point, so a zero in the first means that none of the contracts
    // has an invoice in the period. If only some were zero, the message above has already ended
    // the print.
    if (contagens.first() == 0) {
        Local->MSG_OK(QString::fromUtf8(booklets::kSemFaturasNoPeriodo));
        return;
    }
    // Output step handed to the recording functions below. For a preview it does nothing, and the
    // report is shown at the end instead. It uses rpt by reference, so the report must be prepared
    // before saida can run.
    auto saida = [&] {
        if (!visualiza)
            Imprime(rpt);
    };
    if (boleto()) {
        QString erro;
        if (!booklets::PreparaBoletos(rpt, *boletos, false, erro)) {
            Local->MSG_OK(erro, true);
            return;
        }
        // Reached only when PreparaBoletos succeeded, so the report that saida may print is
        // complete.
        booklets::GravaBoletosImpressos(*Local, *boletos, QString(), QString(), saida);
    } else {
        if (!Local->CarregaRelatorio(tipo == Tipo::CarneGrande3 ? QStringLiteral("CarnêGrande") : QStringLiteral("Carnê"), rpt))
            return;
        rpt.setDataset(QStringLiteral("frxDBDataset1"), linhas.get());
        // Has to come after the dataset is bound and before GravaCarnes, which receives the
        // callback that prints this report.
        rpt.prepare();
        // One entry per contract, with the same period and flags, all passed in a single call so
        // that the output callback belongs to the group and not to each booklet.
        std::vector<booklets::GravacaoCarne> carnes;
        for (const QString &cd : cds) {
            booklets::GravacaoCarne g;
            g.cdContrato = cd;
            g.periodo = periodo;
            g.eventoEHistorico = false;
            g.semRemessa = true;
            carnes.push_back(g);
        }
        // A false result ends the operation with the message for no invoices, and the preview
        // below is not opened.
        if (!booklets::GravaCarnes(*Local, carnes, saida)) {
            Local->MSG_OK(QString::fromUtf8(booklets::kSemFaturasNoPeriodo));
            return;
        }
    }
    if (visualiza)
        Visualiza(rpt);
}
