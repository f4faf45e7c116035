/*
 * Takes a kind of search and a text from the user, shows the rows of a query it is given, and
 * reports each request as a signal. It does not run the search itself: whoever receives pesquisa
 * or ordena reads the kind, TextoBuscado and Order from here. A click on a column title rewrites
 * Order and IndiceOrder before ordena goes out, and Reinicia sets them back. The recent searches
 * are loaded once, in the constructor, turned into a menu on request, and written to their file
 * only when SalvaPesquisas is called.
 */
#include "contracts/form/PaginaListaContratos.h"
#include "contracts/contrato/BuscaContrato.h"
#include "core/Local.h"
#include "core/db/DbError.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/util/Validadores.h"

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TPaginaListaContratos::TPaginaListaContratos(db::Query *qry, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tbsLista"));
    auto *vl = new QVBoxLayout(this);
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Localizar por:"), this));
    cmbLocalizaPor = new QComboBox(this);
    cmbLocalizaPor->setObjectName(QStringLiteral("cmbLocalizaPor"));
    cmbLocalizaPor->addItems(contrato::TitulosBuscaJanela());
    busca->addWidget(cmbLocalizaPor);
    busca->addWidget(new QLabel(QStringLiteral("Informação a ser pesquisada:"), this));
    EdtTextoLocaliza = new QLineEdit(this);
    EdtTextoLocaliza->setObjectName(QStringLiteral("EdtTextoLocaliza"));
    busca->addWidget(EdtTextoLocaliza, 1);
    BtnLocaliza = new QPushButton(QStringLiteral("Localiza"), this);
    BtnLocaliza->setObjectName(QStringLiteral("BtnLocaliza"));
    busca->addWidget(BtnLocaliza);
    btnPopPesquisa = new QToolButton(this);
    btnPopPesquisa->setObjectName(QStringLiteral("btnPopPesquisa"));
    btnPopPesquisa->setText(QStringLiteral("..."));
    btnPopPesquisa->setToolTip(QStringLiteral("Últimas Pesquisas Realizadas"));
    busca->addWidget(btnPopPesquisa);
    vl->addLayout(busca);
    dbg = new DataGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSet(qry);
    vl->addWidget(dbg, 1);
    PopHistoricoPesquisa = new QMenu(this);
    // The button and Enter in the text are connected signal to signal, so both arrive at the
    // window as the same pesquisa.
    connect(BtnLocaliza, &QPushButton::clicked, this, &TPaginaListaContratos::pesquisa);
    connect(EdtTextoLocaliza, &QLineEdit::returnPressed, this, &TPaginaListaContratos::pesquisa);
    // Connected only after the kinds were added. Adding them to an empty combo selects the first
    // and emits currentIndexChanged, and the handler would then have used EdtTextoLocaliza before
    // it was created.
    connect(cmbLocalizaPor, &QComboBox::currentIndexChanged, this, &TPaginaListaContratos::cmbLocalizaPorChange);
    connect(btnPopPesquisa, &QToolButton::clicked, this, [this] { MontaMenuPesquisas(true); });
    connect(dbg, &QAbstractItemView::doubleClicked, this, &TPaginaListaContratos::abre);
    dbg->installEventFilter(this);
    dbg->horizontalHeader()->setSectionsClickable(true);
    connect(dbg->horizontalHeader(), &QHeaderView::sectionClicked, this, &TPaginaListaContratos::dbgTitleClick);
    connect(dbg, &DataGrid::fimDasLinhas, this, &TPaginaListaContratos::fimDaLista);

    // The path is set outside the try, so SalvaPesquisas has its file name even when the server's
    // date cannot be read.
    ArquivoPesquisas = contrato::ArquivoPesquisas();
    try {
        contrato::CarregaPesquisas(ContractSearchList, ArquivoPesquisas, Local->DataServidor().date());
    } catch (const db::DbError &) {
        // Without the server's date no entry can be dated: the list starts empty.
    }
}

// Under an input mask text() also returns the mask's separators, so only the digits are kept:
// "123.456.789-01" becomes "12345678901". Without a mask the text is merely trimmed.
QString TPaginaListaContratos::TextoBuscado() const
{
    return EdtTextoLocaliza->inputMask().isEmpty() ? EdtTextoLocaliza->text().trimmed()
                                                   : util::RetornaNumeros(EdtTextoLocaliza->text());
}

// Only the state is reset: the typed text is not cleared here and ordena is not emitted, so the
// rows stay as they are until the query is run again.
void TPaginaListaContratos::Reinicia()
{
    Order = QStringLiteral(" CO.cdContrato ");
    IndiceOrder = 0;
    cmbLocalizaPor->setCurrentIndex(0);
}

// Changing the kind only changes the mask, so the grid keeps its old columns until this is called.
// The columns are cleared first because the new ones are appended.
void TPaginaListaContratos::MostraColunas()
{
    dbg->clearColumns();
    static const struct { const char *campo, *titulo; int largura; } dependente[] = {
        {"cdContrato", "Contrato", 60}, {"Dependente", "Dependente", 250}, {"Parentesco", "Parentesco", 200},
        {"nmFilial", "Filial", 150}};
    static const struct { const char *campo, *titulo; int largura; } titular[] = {
        {"cdContrato", "Contrato", 60}, {"nmPessoa", "Associado", 250}, {"nmLogradouro", "Residência", 200},
        {"nnEnderecoReside", "Número", 50}, {"nmBairro", "Bairro", 150}, {"nmCidade", "Cidade", 150},
        {"nmEstado", "Estado", 80}, {"nmFilial", "Filial", 150}, {"nmStatus", "Status", 100}};
    auto adiciona = [this](const auto &colunas) {
        // Titles hold accented letters and are decoded as UTF-8; the field names are plain ASCII.
        for (const auto &c : colunas)
            ui::AdicionaColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura, dbg, 0);
    };
    if (contrato::BuscaPorDependente(cmbLocalizaPor->currentIndex()))
        adiciona(dependente);
    else
        adiciona(titular);
    dbg->refresh();
}

void TPaginaListaContratos::cmbLocalizaPorChange()
{
    // The mask of the previous kind is dropped first, so a kind without one accepts free text.
    EdtTextoLocaliza->setInputMask(QString());
    const QString m = contrato::MascaraBuscaJanela(cmbLocalizaPor->currentIndex());
    // "!999...;0;_": digits only are kept, '_' marks the blanks.
    if (!m.isEmpty())
        EdtTextoLocaliza->setInputMask(m.mid(1).section(QLatin1Char(';'), 0, 0) + QStringLiteral(";_"));
}

// Returning true consumes the key, so the grid does not also act on the Enter that opens the
// contract. Key_Enter is the one on the numeric keypad.
bool TPaginaListaContratos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbg && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            emit abre();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------ recent searches

void TPaginaListaContratos::MontaMenuPesquisas(bool exibe)
{
    // The menu is rebuilt each time because every entry captures its index in the list; an index
    // kept from an older menu could point to another search.
    PopHistoricoPesquisa->clear();
    // The title is an action with no connection, so choosing it does nothing.
    PopHistoricoPesquisa->addAction(contrato::TituloMenuPesquisas());
    // Runs from the end of the list to its start: with three searches the entries repeat indices
    // 2, 1 and 0.
    for (int i = ContractSearchList.size() - 1; i >= 0; --i) {
        QAction *a = PopHistoricoPesquisa->addAction(contrato::TextoItemPesquisa(ContractSearchList[i]));
        connect(a, &QAction::triggered, this, [this, i] { RepetePesquisa(i); });
    }
    if (exibe)
        PopHistoricoPesquisa->popup(QCursor::pos());
}

void TPaginaListaContratos::RepetePesquisa(int indice)
{
    if (indice < 0 || indice >= ContractSearchList.size())
        return;
    // Worked on as a copy, so the search stays whole while the question is open, whatever happens
    // to the list.
    const TContractSearch p = ContractSearchList[indice];
    if (Local->MSG_SIM_NAO(contrato::PerguntaPesquisa(p)) != mrYes)
        return;
    // The search is stored with the title of its kind, not its position. A title that is no longer
    // in the combo gives -1 and the repetition stops without a message.
    const int tipo = cmbLocalizaPor->findText(p.Tipo);
    if (tipo < 0)
        return;
    cmbLocalizaPor->setCurrentIndex(tipo);
    // Called directly because currentIndexChanged does not fire when the kind was already
    // selected. The mask must be in place before setText, so that the text is fitted into it.
    cmbLocalizaPorChange();
    EdtTextoLocaliza->setText(p.Pesquisado);
    emit pesquisa();
}

void TPaginaListaContratos::SalvaPesquisas()
{
    contrato::SalvaPesquisas(ContractSearchList, ArquivoPesquisas);
}

// Orders the list by the clicked column (its title in bold); the same column again turns the order.
void TPaginaListaContratos::dbgTitleClick(int coluna)
{
    const auto &colunas = dbg->queryModel()->columns();
    if (coluna < 0 || coluna >= colunas.size())
        return;
    const QString campo = colunas[coluna].field;
    dbg->queryModel()->setCampoDestacado(campo);
    // The prefix is removed so that the first word can be compared with the clicked field. From "
    // CO.cdContrato " the first click on that column gives "CO.cdContrato ASC", the second
    // "CO.cdContrato DESC" and the third ASC again; another column starts at ASC.
    QString atual = Order.trimmed();
    if (atual.startsWith(QLatin1String("CO.")))
        atual = atual.mid(3);
    // The window's opening order names no direction: the first click on that column still ascends.
    const bool desce = atual.section(QLatin1Char(' '), 0, 0).compare(campo, Qt::CaseInsensitive) == 0
                       && atual.endsWith(QLatin1String(" ASC"));
    Order = campo + (desce ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    // Puts back the prefix that the field name in the grid does not have.
    if (Order.startsWith(QLatin1String("cdContrato")))
        Order.prepend(QStringLiteral("CO."));
    IndiceOrder = coluna;
    emit ordena();
}
