/*
 * Offers two screens over the table tbgVariavelDocumentoWord: a registration form and a list from
 * which variables are copied. The form has no logic of its own here; its constructor describes the
 * table, fields, searches and grid columns to the base class. The list screen reloads its rows
 * whenever FormShow runs, adds the fixed list markers, and puts the first column of a
 * double-clicked row on the clipboard. The type shown beside a variable is derived from the same
 * flags that the form edits.
 */
#include "contracts/impressao/frmCadVariaveisDocumentoWord.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"

QV_REGISTRA_TELA(TfrmCadVariaveisDocumentoWord);
QV_REGISTRA_TELA(TfrmVariaveisDoWord);

TfrmCadVariaveisDocumentoWord::TfrmCadVariaveisDocumentoWord(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadVariaveisDocumentoWord"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("tbgVariavelDocumentoWord"), QStringLiteral("idVariavel"),
                   QStringLiteral("SPItbgVariavelDocumentoWord"), QStringLiteral("SPUtbgVariavelDocumentoWord"),
                   QStringLiteral("SPDtbgVariavelDocumentoWord"));
    // The always-true condition lets further conditions be joined with "and". A column described
    // as a field or grid column below has to be in this select too.
    SelectDescrito = QStringLiteral(
        "select idVariavel, nmVariavel, dsVariavel, nmCampoBD, flContratoPlano, flDependentesPlano, flSeguradoPlano,"
        " flTaxa, flCobertura, flCobertura_Beneficiarios_Seguro, flCobertura_Beneficiarios_Cartao"
        " from tbgVariavelDocumentoWord where 1 = 1");
    LimiteDescrito = 100;
    CampoTexto(QStringLiteral("nmVariavel"), QStringLiteral("Nome da Variável"));
    // Changes the field described on the line above, so it must come after that CampoTexto call.
    CampoDescrito(QStringLiteral("nmVariavel")).obrigatorio = QStringLiteral("Informe o nome da variável.");
    CampoTexto(QStringLiteral("dsVariavel"), QStringLiteral("Descrição da Variável"));
    CampoTexto(QStringLiteral("nmCampoBD"), QStringLiteral("Nome do campo no Banco de Dados"));
    // The seven marks are independent, so a variable may carry several. The list screen shows just
    // one type per variable and picks it by the order of the CASE in CarregaVariaveis.
    CampoMarca(QStringLiteral("flContratoPlano"), QStringLiteral("Variável de Contrato e Titular"));
    CampoMarca(QStringLiteral("flDependentesPlano"), QStringLiteral("Variável de Dependente"));
    CampoMarca(QStringLiteral("flSeguradoPlano"), QStringLiteral("Variável de Segurado do Pano"));
    CampoMarca(QStringLiteral("flTaxa"), QStringLiteral("Variável de Taxa"));
    CampoMarca(QStringLiteral("flCobertura"), QStringLiteral("Variável de Beneficiario Cobertura"));
    CampoMarca(QStringLiteral("flCobertura_Beneficiarios_Seguro"), QStringLiteral("Variável de Beneficiario Cobertura - Seguro"));
    CampoMarca(QStringLiteral("flCobertura_Beneficiarios_Cartao"), QStringLiteral("Variável de Beneficiario Cobertura - Cartão"));
    // The comparison ignores case. No wildcard is added here, so a partial match depends on one
    // being in the text bound to :texto.
    AdicionaBusca(QStringLiteral("Nome da Variável"), QStringLiteral("nmVariavel ilike :texto"));
    AdicionaBusca(QStringLiteral("Nome do Campo no BD"), QStringLiteral("nmCampoBD ilike :texto"));
    AdicionaBusca(QStringLiteral("Descrição da Variável"), QStringLiteral("dsVariavel ilike :texto"));
    AdicionaColunaGrade(QStringLiteral("nmVariavel"), QStringLiteral("Nome da Variável"), 200);
    AdicionaColunaGrade(QStringLiteral("nmCampoBD"), QStringLiteral("Nome do Campo"), 200);
    AdicionaColunaGrade(QStringLiteral("dsVariavel"), QStringLiteral("Descrição da variável"), 400);
}

// ---------------------------------------------------------------- browser

TfrmVariaveisDoWord::TfrmVariaveisDoWord(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmVariaveisDoWord"));
    AplicaMetadados(this);
    setWindowTitle(QStringLiteral("Variáveis do Word"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Duplo clique em uma variável na lista para copiar"), this));
    lay->addWidget(new QLabel(QStringLiteral("Variáveis de texto"), this));
    lsvVariaveis = new QTreeWidget(this);
    lsvVariaveis->setRootIsDecorated(false);
    lsvVariaveis->setHeaderLabels({QStringLiteral("Variável"), QStringLiteral("Descrição"), QStringLiteral("Tipo")});
    lay->addWidget(lsvVariaveis, 3);
    lay->addWidget(new QLabel(QStringLiteral("Variáveis de lista"), this));
    lsvListas = new QTreeWidget(this);
    lsvListas->setRootIsDecorated(false);
    lsvListas->setHeaderLabels({QStringLiteral("Variável"), QStringLiteral("Descrição")});
    lay->addWidget(lsvListas, 1);
    // One handler serves both lists. The lambda captures the list pointer by value because the
    // loop variable is gone by the time a double click arrives.
    for (QTreeWidget *l : {lsvVariaveis, lsvListas})
        connect(l, &QTreeWidget::itemDoubleClicked, this, [this, l] { lsvVariaveisDblClick(l); });
    resize(800, 560);
}

// Reloads both lists on every show, so edits made in the registration form appear the next time.
// The markers are constants, and clearing first keeps them from piling up.
void TfrmVariaveisDoWord::FormShow()
{
    TfrmSimples::FormShow();
    CarregaVariaveis();
    lsvListas->clear();
    // Each entry holds the opening and closing marker together, so one double click copies the
    // pair and the repeated content can be typed between them.
    const char *const listas[][2] = {
        {"<%ListaDep><%FimListaDep>", "Cria uma lista de dependentes do contrato de plano"},
        {"<%ListaBeneficiariosSeguroPlano><%FimListaBeneficiariosSeguroPlano>", "Cria uma lista de beneficiários do seguro do plano"},
        {"<%ListaBeneficiariosSeguro><%FimListaBeneficiariosSeguro>", "Cria uma lista de beneficiarios do seguro da cobertura"},
        {"<%ListaBeneficiariosCartao><%FimListaBeneficiariosCartao>", "Cria uma lista de beneficiarios do cartão da cobertura"}};
    for (const auto &l : listas)
        new QTreeWidgetItem(lsvListas, {QString::fromUtf8(l[0]), QString::fromUtf8(l[1])});
    // Fits the columns once now that the rows are in. The null event means there is no real resize
    // to pass to the base class.
    resizeEvent(nullptr);
}

void TfrmVariaveisDoWord::CarregaVariaveis()
{
    db::Query q;
    // CASE stops at the first true flag: a variable marked both flContratoPlano and flTaxa is
    // listed under the contract type. With no flag set dsTipo is null, and PostgreSQL sorts nulls
    // after the other types.
    q.setSQL(QStringLiteral(
        "select idVariavel, nmVariavel, dsVariavel, dsTipo from ("
        " select idVariavel, nmVariavel, dsVariavel,"
        "   case when flContratoPlano then 'Variáveis de Contrato de plano'"
        "        when flDependentesPlano then 'Variáveis de Dependentes de plano'"
        "        when flTaxa then 'Variáveis de Taxas'"
        "        when flSeguradoPlano then 'Variáveis de Segurados'"
        "        when flCobertura then 'Variáveis da Cobertura'"
        "        when flCobertura_Beneficiarios_Seguro then 'Variáveis de Beneficiários do Seguro da Cobertura'"
        "        when flCobertura_Beneficiarios_Cartao then 'Variáveis da Beneficiários do Cartão da Cobertura'"
        "   end as dsTipo"
        " from tbgVariavelDocumentoWord) V order by dsTipo, nmVariavel"));
    // Opened before the list is cleared, so an exception here leaves the previous rows on screen.
    q.open();
    lsvVariaveis->clear();
    for (q.first(); !q.eof(); q.next()) {
        // The list owns the item it is given as parent. The values follow the header order, and
        // the name must stay in column 0 because that is the text the double click copies.
        auto *it = new QTreeWidgetItem(lsvVariaveis, {q.fieldByName(QStringLiteral("nmVariavel")).asString(),
                                                      q.fieldByName(QStringLiteral("dsVariavel")).asString(),
                                                      q.fieldByName(QStringLiteral("dsTipo")).asString()});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idVariavel")).asInteger());
    }
}

// Copies column 0 whichever column was clicked, so clicking a description still yields the
// variable name. Without a current item the clipboard keeps its content.
void TfrmVariaveisDoWord::lsvVariaveisDblClick(QTreeWidget *lista)
{
    if (QTreeWidgetItem *it = lista->currentItem())
        QGuiApplication::clipboard()->setText(it->text(0));
}

// The base class sees the key first. Key is a reference, so setting it to 0 shows the caller that
// Escape has been used up.
void TfrmVariaveisDoWord::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        Key = 0;
        Fecha(2);
    }
}

// Both lists must exist before the first call, since their pointers are used unchecked; the
// constructor therefore calls resize() last.
void TfrmVariaveisDoWord::resizeEvent(QResizeEvent *e)
{
    if (e)
        TfrmSimples::resizeEvent(e);
    // The last column takes what the others leave.
    for (QTreeWidget *l : {lsvVariaveis, lsvListas}) {
        int outras = 0;
        // Leaves out the last column. Widths under 150 go to 220 and wider ones stay, so a column
        // the user widened to 300 is kept. With a 760 pixel viewport and two narrow columns,
        // outras is 440 and the last column gets 320; it never gets less than 80.
        for (int c = 0; c + 1 < l->columnCount(); ++c) {
            if (l->columnWidth(c) < 150)
                l->setColumnWidth(c, 220);
            outras += l->columnWidth(c);
        }
        l->setColumnWidth(l->columnCount() - 1, std::max(80, l->viewport()->width() - outras));
    }
}
