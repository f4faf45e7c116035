/*
 * Searches contracts by a chosen kind of key and returns the row picked. Enter in the search field
 * runs Montaqry, which prepares the paged name search when the kind is one and then has abreBusca
 * build and open the query behind the grid. Reaching the end of the grid reads another page of
 * names and reopens the same query over the longer list. Double click or Enter on the grid closes
 * the dialog with result 1, and EscolheContrato copies the current row of the query into a map.
 * The query's current record is what links grid and result, so it is synchronised with the grid
 * before closing.
 */
#include "contracts/busca/frmLocalizaContrato.h"
#include "contracts/contrato/BuscaContrato.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/db/Query.h"
#include "core/ui/DataGrid.h"
#include "core/util/Validadores.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmLocalizaContrato::TfrmLocalizaContrato(QWidget *parent) : TfrmSimples(parent), qry(std::make_unique<db::Query>())
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(547, 324);
    auto *v = IniciaDialogo(QStringLiteral("frmLocalizaContrato"), QStringLiteral("Localizar Contrato"));
    auto *h = new QHBoxLayout;
    cmbLocalizaPor = new QComboBox(this);
    cmbLocalizaPor->setObjectName(QStringLiteral("cmbLocalizaPor"));
    cmbLocalizaPor->addItems(contrato::TitulosBuscaSeletor());
    edtLocaliza = new QLineEdit(this);
    edtLocaliza->setObjectName(QStringLiteral("edtLocaliza"));
    h->addWidget(new QLabel(QStringLiteral("Localizar por:"), this));
    h->addWidget(cmbLocalizaPor);
    h->addWidget(edtLocaliza, 1);
    v->addLayout(h);
    auto *r = new QHBoxLayout;
    RdbSomenteAssociados = new QRadioButton(QStringLiteral("&Somente Associados"), this);
    RdbSomenteAssociados->setObjectName(QStringLiteral("RdbSomenteAssociados"));
    RdbAssociadosEDependentes = new QRadioButton(QStringLiteral("&Associados e Dependentes"), this);
    RdbAssociadosEDependentes->setObjectName(QStringLiteral("RdbAssociadosEDependentes"));
    RdbSomenteAssociados->setChecked(true);
    r->addWidget(RdbSomenteAssociados);
    r->addWidget(RdbAssociadosEDependentes);
    r->addStretch();
    v->addLayout(r);
    dbg = new DataGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSet(qry.get());
    v->addWidget(dbg, 1);
    // The signals are connected after the combo is filled, so adding the titles does not run the
    // handler.
    connect(cmbLocalizaPor, &QComboBox::currentIndexChanged, this, &TfrmLocalizaContrato::cmbLocalizaPorChange);
    connect(edtLocaliza, &QLineEdit::returnPressed, this, &TfrmLocalizaContrato::EdtLocalizaKeyDown);
    connect(dbg, &QAbstractItemView::doubleClicked, this, &TfrmLocalizaContrato::dbgEscolhe);
    connect(dbg, &DataGrid::fimDasLinhas, this, &TfrmLocalizaContrato::MaisLinhas);
    // The filter lets Enter on the grid choose the row; see eventFilter.
    dbg->installEventFilter(this);
}

TfrmLocalizaContrato::~TfrmLocalizaContrato() = default;

// Adapts the field to the kind chosen. The old mask is removed first, so a kind without one gets a
// free text field.
void TfrmLocalizaContrato::cmbLocalizaPorChange()
{
    edtLocaliza->setInputMask(QString());
    const QString m = contrato::MascaraPorTitulo(cmbLocalizaPor->currentText());
    // Drops the first character of the stored mask, keeps what comes before the first semicolon
    // and sets the underscore as the blank: "!000.000;1;_" would give "000.000;_".
    if (!m.isEmpty())
        edtLocaliza->setInputMask(m.mid(1).section(QLatin1Char(';'), 0, 0) + QStringLiteral(";_"));
}

void TfrmLocalizaContrato::EdtLocalizaKeyDown()
{
    // Under a mask the text also holds its separators, so the digits alone are taken; a masked
    // field left blank then counts as empty and is refused here.
    const QString texto = edtLocaliza->inputMask().isEmpty() ? edtLocaliza->text() : util::RetornaNumeros(edtLocaliza->text());
    if (texto.trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Digite a informação a ser pesquisada."), true);
        edtLocaliza->setFocus();
        return;
    }
    ExecutaAcao([this] { Montaqry(); });
}

// Also called by EscolheContrato before the dialog is shown, so it repeats the reading of the
// field and does not rely on the check in EdtLocalizaKeyDown.
void TfrmLocalizaContrato::Montaqry()
{
    const QString texto = edtLocaliza->inputMask().isEmpty() ? edtLocaliza->text() : util::RetornaNumeros(edtLocaliza->text());
    // Forgets the previous name search; otherwise abreBusca would go on using it for a kind that
    // is not a name.
    Nomes.limpa();
    if (contrato::BuscaNome::DoSeletor(cmbLocalizaPor->currentIndex())) {
        Nomes.iniciaSeletor(cmbLocalizaPor->currentIndex(), texto, RdbAssociadosEDependentes->isChecked());
        // The first page of keys has to be read before abreBusca, whose SQL lists the keys read so
        // far.
        Nomes.proximaPagina();
    }
    abreBusca(texto);
    if (!qry->isEmpty()) {
        // Still false during a search made before the dialog is shown, so the focus stays with the
        // search field that FormShow selects.
        if (FocalizaLista)
            dbg->setFocus();
        return;
    }
    Local->MSG_OK(QStringLiteral("Nenhum Contrato foi localizado!"));
    // A search made before showing keeps its text, so the user sees the value that found nothing.
    if (isVisible()) {
        edtLocaliza->clear();
        edtLocaliza->setFocus();
    }
}

// With a name search active the text is not used, which is why MaisLinhas can pass an empty one.
void TfrmLocalizaContrato::abreBusca(const QString &texto)
{
    QVariantMap params;
    const QString sql = Nomes.ativa() ? Nomes.sqlSeletor(params)
                                      : contrato::SqlBuscaSeletor(cmbLocalizaPor->currentIndex(), texto,
                                                                  RdbAssociadosEDependentes->isChecked(), params);
    qry->close();
    // A name search lists only what the grid shows; the row chosen is read whole.
    if (Nomes.ativa())
        contrato::CompletaLinhasSeletor(*qry);
    else
        qry->setCompletaLinha(nullptr);
    qry->clearParams();
    qry->setSQL(sql);
    qry->bind(params);
    Local->SalvaTextoSQL(qry.get(), QStringLiteral("LocalizaContrato.sql"));
    qry->open();
    qry->first();
    if (qry->isEmpty()) {
        // Returning here leaves the columns as they were; they are rebuilt when there are rows to
        // show.
        dbg->refresh();
        return;
    }
    dbg->clearColumns();
    const struct { const char *campo, *titulo; int largura; } colunas[] = {
        {"cdContrato", "Contrato", 50}, {"nmPessoa", "Nome", 200}, {"Tipo", "Tipo", 80},
        {"cdCPFdaPessoa", "CPF da Pessoa", 80}, {"cdTelefones", "Telefone", 80}, {"nmLogradouro", "Endereço", 180},
        {"nnEnderecoReside", "Nº", 30}, {"dsComplementoReside", "Complemento", 200}, {"nmBairro", "Bairro", 130},
        {"nmCidade", "Cidade", 130}, {"sgEstado", "Estado", 40}, {"nmFilial", "Filial", 130},
        {"cdCPF", "CPF do Titular", 80}};
    for (const auto &c : colunas)
        dbg->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura, Qt::AlignLeft);
    dbg->refresh();
}

// The query is reopened, not extended, so the current row has to be noted before and found again
// after.
void TfrmLocalizaContrato::MaisLinhas()
{
    if (!Nomes.haMais())
        return;
    ExecutaAcao([this] {
        // Both keys are needed because a contract can appear once for its holder and again for a
        // dependant.
        const QStringList chave{QStringLiteral("idContrato"), QStringLiteral("idPessoa")};
        dbg->syncCurrentRow();
        QVariantList atual;
        if (qry->active() && !qry->eof())
            atual = {qry->value(chave[0]), qry->value(chave[1])};
        // No new keys means the rows would be the same, so the query is left open as it is.
        if (Nomes.proximaPagina() == 0)
            return;
        abreBusca(QString());
        // The row that was current stays current.
        if (atual.isEmpty() || !qry->locate(chave, atual))
            qry->first();
        dbg->selectRow(qry->recNo());
    });
}

void TfrmLocalizaContrato::dbgEscolhe()
{
    if (!qry->active() || qry->isEmpty())
        return;
    // Moves the query to the row marked in the grid; EscolheContrato reads the query, not the
    // grid.
    dbg->syncCurrentRow();
    Fecha(1);
}

void TfrmLocalizaContrato::FormShow()
{
    TfrmSimples::FormShow();
    edtLocaliza->setFocus();
    FocalizaLista = true;
}

void TfrmLocalizaContrato::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
}

bool TfrmLocalizaContrato::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbg && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            dbgEscolhe();
            // Returning true stops the key here, so the grid and the dialog do not handle the same
            // Enter again.
            return true;
        }
    }
    return TfrmSimples::eventFilter(watched, event);
}

namespace contrato {

// The map stays empty unless the dialog closed with 1 and the query stands on a row, so callers
// can test it for emptiness.
ContratoEscolhido EscolheContrato(QWidget *origem, int tipo, const QString &valor)
{
    auto *f = new TfrmLocalizaContrato(origem);
    // The dialog must outlive exec, since its query is read afterwards; it is deleted by hand
    // below.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    if (tipo >= 0) {
        f->cmbLocalizaPor->setCurrentIndex(tipo);
        // setCurrentIndex emits no signal when the index is already the current one, as with kind
        // 0 on a new dialog, so the mask is set explicitly. It must be in place before the text
        // is.
        f->cmbLocalizaPorChange();
        f->edtLocaliza->setText(valor);
        f->Montaqry();
    }
    ContratoEscolhido r;
    if (f->exec() == 1 && f->qry->active() && !f->qry->isEmpty() && !f->qry->eof()) {
        for (const QString &c : ColunasSeletor())
            r.insert(c, f->qry->value(c));
    }
    delete f;
    return r;
}

} // namespace contrato
