/*
 * Finds clinic cards in a view and registers the use of the selected one. The search fills `qry`,
 * which the grid shows and which the registration reads again, so the query must stay open between
 * the two steps. Before writing, the row is tested by a free function that knows nothing of the
 * screen or the database. The date of use comes from the server's clock, both for the deadline
 * test and for the value stored.
 */
#include "contracts/cartoes/frmConsultaCartao.h"
#include "core/MetadadosTelas.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/StoredProc.h"
#include "core/ui/DataGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmConsultaCartao);

namespace cartoes {

// The order decides which text is shown when several reasons apply: overdue instalments first,
// then the deadline, then an earlier use. One overdue instalment is still accepted. The deadline
// day itself counts, so a card due on 10 May passes at 23:00 on 10 May and fails on the 11th. A
// missing deadline is refused as expired.
QString RecusaUtilizacao(int qtVencidas, const QDate &dtPrazo, const QVariant &dtUtilizacaoPrazo, const QDateTime &agora)
{
    if (qtVencidas >= 2)
        return QStringLiteral("Cliente com Faturas em Aberto.");
    if (!dtPrazo.isValid() || dtPrazo < agora.date())
        return QStringLiteral("Prazo de Utilização do Cartão Encerrado.");
    if (!dtUtilizacaoPrazo.isNull())
        return QStringLiteral("Cartão Já Utilizado");
    return QString();
}

} // namespace cartoes

TfrmConsultaCartao::TfrmConsultaCartao(QWidget *parent) : TfrmSimples(parent)
{
    AplicaMetadados(this);   // the table's codes; the title below is the window's own
    auto *v = IniciaDialogo(QStringLiteral("frmConsultaCartao"), QStringLiteral("Consulta de Cartão"), {900, 420});
    auto *h = new QHBoxLayout;
    cmbLocalizaPor = new QComboBox(this);
    cmbLocalizaPor->addItems({QStringLiteral("Código do Cartão"), QStringLiteral("Contrato"), QStringLiteral("Nome Cliente")});
    edtLocaliza = new QLineEdit(this);
    btnLocalizar = new QPushButton(QStringLiteral("Localizar"), this);
    btnRegistra = new QPushButton(QStringLiteral("Registrar Utilização"), this);
    h->addWidget(new QLabel(QStringLiteral("Localizar por:"), this));
    h->addWidget(cmbLocalizaPor);
    h->addWidget(new QLabel(QStringLiteral("Localizar:"), this));
    h->addWidget(edtLocaliza, 1);
    h->addWidget(btnLocalizar);
    h->addWidget(btnRegistra);
    v->addLayout(h);
    dbg = new DataGrid(this);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(dbg, 1);
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { MontaQry(); }); });
    connect(edtLocaliza, &QLineEdit::returnPressed, this, [this] { ExecutaAcao([this] { MontaQry(); }); });
    connect(btnRegistra, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnRegistraClick(); }); });
}

void TfrmConsultaCartao::FormShow()
{
    TfrmSimples::FormShow();
    cmbLocalizaPor->setCurrentIndex(0);
    edtLocaliza->setFocus();
}

// Contract and name are compared by equality, so the user has to type the whole value. Only the
// condition, one of three constants, is pasted into the SQL; the typed text is bound.
void TfrmConsultaCartao::MontaQry()
{
    const QString texto = edtLocaliza->text().trimmed();
    QString condicao;
    QVariant valor = texto;
    switch (cmbLocalizaPor->currentIndex()) {
    case 0: {
        bool ok = false;
        // The card code is bound as an integer. Text that is not a number stops here, before the
        // previous result is closed, so the grid keeps its rows.
        valor = texto.toInt(&ok);
        if (!ok) {
            Local->MSG_OK(QStringLiteral("Informe o código do cartão (um número)."));
            edtLocaliza->setFocus();
            return;
        }
        condicao = QStringLiteral("idCartao = :v");
        break;
    }
    case 1:
        condicao = QStringLiteral("cdContrato = :v");
        break;
    default:
        condicao = QStringLiteral("nmPessoa = :v");
        break;
    }
    // The query object is reused, so the old result and its parameters go before the new text is
    // set.
    qry.close();
    qry.clearParams();
    qry.setSQL(QStringLiteral("select * from vwCartaoCliniTavoro where ") + condicao +
               QStringLiteral(" order by idCartao"));
    qry.bind(QStringLiteral("v"), valor);
    qry.open();
    // Each search adds the columns again; without clearing them the second search would show every
    // column twice.
    dbg->clearColumns();
    dbg->addColumn(QStringLiteral("cdContrato"), QStringLiteral("Cód. Contrato"), 90);
    dbg->addColumn(QStringLiteral("idCartao"), QStringLiteral("Cód. Cartão"), 80);
    dbg->addColumn(QStringLiteral("nmPessoa"), QStringLiteral("Cliente"), 250);
    dbg->addColumn(QStringLiteral("nmTipoCartao"), QStringLiteral("Tipo Cartão"), 150);
    dbg->addColumn(QStringLiteral("qtVencidas"), QStringLiteral("Parcelas em Aberto"), 110);
    dbg->addColumn(QStringLiteral("dtPrazo"), QStringLiteral("Prazo"), 90);
    dbg->addColumn(QStringLiteral("dtUtilizacaoPrazo"), QStringLiteral("Utilizado em"), 130);
    dbg->setDataSet(&qry);
    qry.first();
    if (!qry.isEmpty())
        dbg->selectRow(0);
}

// Without a selected row each value is null, which makes the deadline invalid, so RecusaUtilizacao
// refuses and nothing is written.
void TfrmConsultaCartao::btnRegistraClick()
{
    const QDateTime agora = Local->DataServidor();
    // Moves the query to the row selected in the grid, because the fields below are read from the
    // query's current row.
    if (qry.active() && !qry.isEmpty())
        dbg->syncCurrentRow();
    const bool temLinha = qry.active() && !qry.isEmpty() && !qry.eof();
    auto v = [&](const char *c) { return temLinha ? qry.fieldByName(QString::fromLatin1(c)).value() : QVariant(); };
    const QString recusa =
        cartoes::RecusaUtilizacao(v("qtVencidas").toInt(), v("dtPrazo").toDate(), v("dtUtilizacaoPrazo"), agora);
    if (!recusa.isEmpty()) {
        Local->MSG_OK(recusa, true);
        return;
    }
    db::StoredProc sp(QStringLiteral("SPUcntCartao2"));
    // The procedure receives the whole card, so the other columns go back as they were read and
    // only dtUtilizacaoPrazo gets a new value. Leaving one out would change what the procedure is
    // given for that column.
    sp.executa({{QStringLiteral("idCartao"), v("idCartao")},
                {QStringLiteral("flExpedicao"), v("flExpedicao")},
                {QStringLiteral("flRecadastro"), v("flRecadastro")},
                {QStringLiteral("dtEntregue"), v("dtEntregue")},
                {QStringLiteral("dtImpresso"), v("dtImpresso")},
                {QStringLiteral("dtValidade"), v("dtValidade")},
                {QStringLiteral("dtSolicitado"), v("dtSolicitado")},
                {QStringLiteral("idContrato"), v("idContrato")},
                {QStringLiteral("idFatura"), v("idFatura")},
                {QStringLiteral("idFilialSolicita"), v("idFilialSolicita")},
                {QStringLiteral("flIndividual"), v("flIndividual")},
                {QStringLiteral("flTitular"), v("flTitular")},
                {QStringLiteral("idTipoCartao"), v("idTipoCartao")},
                {QStringLiteral("dtPrazo"), v("dtPrazo")},
                {QStringLiteral("dtUtilizacaoPrazo"), agora},
                {QStringLiteral("Retorno"), 0, db::ParamDir::InOut}});
    Local->MSG_OK(QStringLiteral("Cartão Utilizado com Sucesso!!!"));
}
