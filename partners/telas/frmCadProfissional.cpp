/*
 * Builds a registration screen for professionals on top of a master-detail base class, with two
 * further pages listing the specialties and priced services linked to the current record. The
 * constructor describes the table, fields, searches and grid to the base, then adds the pages and
 * wires their buttons. The lists are read from the database when their page is opened, using
 * ChaveID as the professional's key. Each add or remove button gathers a choice or a confirmation,
 * runs one stored procedure through ExecutaAcaoDetalhe and reads its list again, so the rows shown
 * come from the tables rather than from edits to the widget.
 */
#include "partners/telas/frmCadProfissional.h"
#include "partners/telas/DialogosConveniado.h"
#include "partners/telas/LigacoesConvenio.h"

#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Seletor.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadProfissional);

TfrmCadProfissional::TfrmCadProfissional(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadProfissional"));
    AplicaMetadados(this);
    QtdAbasFixas = 1;
    pgcDados->setTabText(0, QStringLiteral("Dados principais"));
    // The table, its key and the three procedure names given here serve the main record only. The
    // links on the other two pages go through procedures named in the button handlers.
    DescreveTabela(QStringLiteral("conProfissional"), QStringLiteral("idProfissional"), QStringLiteral("SPIConProfissional"),
                   QStringLiteral("SPUConProfissional"), QStringLiteral("SPDConProfissional"));
    DefineTabela(QStringLiteral("conProfissional"), QStringLiteral("idProfissional"));
    // Several columns are selected twice on purpose: the plain names match the CampoTexto and
    // CampoMemo fields below, while the quoted aliases match the columns given to
    // AdicionaColunaGrade. Renaming one side means renaming the other. The "where 1 = 1" selects
    // every row as it stands and lets a further condition be appended simply as "and ...".
    SelectDescrito = QStringLiteral(
        "select idProfissional, nmProfissional, cdRegistro, cdCPF, dsEmail, dsSite, dsObservacao,"
        "       nmProfissional as \"Profissional\", cdRegistro as \"Registro\", cdCPF as \"CPF/CNPJ\", dsEmail as \"E-mail\""
        "  from conProfissional where 1 = 1");
    OrdemDescrita = QStringLiteral("nmProfissional");
    edtNmProfissional = CampoTexto(QStringLiteral("nmProfissional"), QStringLiteral("Nome"));
    edtNmProfissional->setObjectName(QStringLiteral("edtNmProfissional"));
    edtNmProfissional->setMaxLength(100);
    edtDsEmail = CampoTexto(QStringLiteral("dsEmail"), QStringLiteral("E-mail"));
    edtDsEmail->setObjectName(QStringLiteral("edtDsEmail"));
    edtCdRegistro = CampoTexto(QStringLiteral("cdRegistro"), QStringLiteral("Registro (CRM, CRO, etc)"));
    edtCdRegistro->setObjectName(QStringLiteral("edtCdRegistro"));
    edtCdCPF = CampoTexto(QStringLiteral("cdCPF"), QStringLiteral("CPF"));
    edtCdCPF->setObjectName(QStringLiteral("edtCdCPF"));
    // Each 9 demands a digit, so the mask takes eleven digits and supplies the dots and the dash
    // itself. The character after the semicolon is what the empty positions display.
    edtCdCPF->setInputMask(QStringLiteral("999.999.999-99;_"));
    mmoDsObservacao = CampoMemo(QStringLiteral("dsObservacao"), QStringLiteral("Observação"));
    mmoDsObservacao->setObjectName(QStringLiteral("mmoDsObservacao"));
    edtDsSite = CampoTexto(QStringLiteral("dsSite"), QStringLiteral("Site"));
    edtDsSite->setObjectName(QStringLiteral("edtDsSite"));
    // These are the six names registered by CampoTexto and CampoMemo above; a field added there
    // gets this setting only if its name is listed here too.
    for (const char *c : {"nmProfissional", "dsEmail", "cdRegistro", "cdCPF", "dsSite", "dsObservacao"})
        CampoDescrito(QString::fromLatin1(c)).apara = true;
    AdicionaBuscaPorColuna(QStringLiteral("Nome do Profissional"), QStringLiteral("nmProfissional"));
    AdicionaBuscaPorColuna(QStringLiteral("Registro"), QStringLiteral("cdRegistro"));
    AdicionaBuscaPorColuna(QStringLiteral("CPF"), QStringLiteral("cdCPF"));
    AdicionaColunaGrade(QStringLiteral("Profissional"), QStringLiteral("Profissional"), 230);
    AdicionaColunaGrade(QStringLiteral("Registro"), QStringLiteral("Registro"), 100);
    AdicionaColunaGrade(QStringLiteral("CPF/CNPJ"), QStringLiteral("CPF/CNPJ"), 110);
    AdicionaColunaGrade(QStringLiteral("E-mail"), QStringLiteral("E-mail"), 200);

    tbsEspecialidade = Nomeado<QWidget>(nullptr, "tbsEspecialidade");
    // The page is created without a parent, and addTab hands it to the tab widget, which owns it
    // from then on.
    pgcDados->addTab(tbsEspecialidade, QStringLiteral("Especialidades"));
    lsvEspecialidade = ui::NovaListaDeLinhas(tbsEspecialidade, {QStringLiteral("Especialidade")}, {400});
    lsvEspecialidade->setObjectName(QStringLiteral("lsvEspecialidade"));
    QHBoxLayout *h = PaginaDeLista(tbsEspecialidade, lsvEspecialidade);
    btnIncluirEspecialidade = Nomeado<QPushButton>(tbsEspecialidade, "btnIncluirEspecialidade", QStringLiteral("Adicionar"));
    btnExcluirEspecialidade = Nomeado<QPushButton>(tbsEspecialidade, "btnExcluirEspecialidade", QStringLiteral("Remover"));
    h->addWidget(btnIncluirEspecialidade);
    h->addWidget(btnExcluirEspecialidade);

    tbsServicos = Nomeado<QWidget>(nullptr, "tbsServicos");
    pgcDados->addTab(tbsServicos, QStringLiteral("Serviços"));
    lsvServicos = ui::NovaListaDeLinhas(tbsServicos, {QStringLiteral("Nome do Serviço"), QStringLiteral("Valor"),
                                                      QStringLiteral("Val. sem desc."), QStringLiteral("Descrição")},
                                        {200, 80, 90, 300});
    lsvServicos->setObjectName(QStringLiteral("lsvServicos"));
    // The same layout pointer now refers to the button row of the services page, so the specialty
    // buttons have to be added before this line.
    h = PaginaDeLista(tbsServicos, lsvServicos);
    btnAdicionarServico = Nomeado<QPushButton>(tbsServicos, "btnAdicionarServico", QStringLiteral("Adicionar"));
    btnRemoverServico = Nomeado<QPushButton>(tbsServicos, "btnRemoverServico", QStringLiteral("Remover"));
    h->addWidget(btnAdicionarServico);
    h->addWidget(btnRemoverServico);

    // Loads a detail list only when its page becomes current, which spares both queries while the
    // user stays on the main data. With the query closed or without rows there is no professional
    // to look up, so nothing is read. Pages are compared by widget instead of by index, so the
    // order of the tabs can change without touching this code.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        if (!QRY.active() || QRY.isEmpty())
            return;
        if (pgcDados->widget(i) == tbsEspecialidade)
            MontaEspecialidadesDoProfissional();
        else if (pgcDados->widget(i) == tbsServicos)
            MontaServicosDoProfissional();
    });
    connect(btnIncluirEspecialidade, &QPushButton::clicked, this, &TfrmCadProfissional::btnIncluirEspecialidadeClick);
    connect(btnExcluirEspecialidade, &QPushButton::clicked, this, &TfrmCadProfissional::btnExcluirEspecialidadeClick);
    connect(btnAdicionarServico, &QPushButton::clicked, this, &TfrmCadProfissional::btnAdicionarServicoClick);
    connect(btnRemoverServico, &QPushButton::clicked, this, &TfrmCadProfissional::btnRemoverServicoClick);
}

// Rebuilds the specialty list from the link table for the professional in ChaveID. Clearing first
// keeps repeated calls from duplicating rows, and it deletes the old items, so no item pointer
// taken earlier may be used after this call. The inner join leaves out a link that has no matching
// specialty.
void TfrmCadProfissional::MontaEspecialidadesDoProfissional()
{
    lsvEspecialidade->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select X.idEspecialidadeProfissional, trim(E.nmEspecialidade) as nmEspecialidade"
                            "  from conEspecialidadeProfissional X join conEspecialidade E on E.idEspecialidade = X.idEspecialidade"
                            " where X.idProfissional = :id order by E.nmEspecialidade"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvEspecialidade, {q.fieldByName(QStringLiteral("nmEspecialidade")).asString()});
        // The hidden value is the key of the link row, not of the specialty itself, because that
        // is what the delete procedure receives.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idEspecialidadeProfissional")).asInteger());
    }
}

// Works like the specialty list, but the two amounts come from the link row, so the same service
// can carry different values for different professionals. Name and description come from the
// service table.
void TfrmCadProfissional::MontaServicosDoProfissional()
{
    lsvServicos->clear();
    // The amounts are formatted as Brazilian text whatever the system locale: 1234.5 becomes
    // "1.234,50". They are for display and are not read back from the list.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    db::Query q;
    q.setSQL(QStringLiteral("select X.idServicoProfissional, trim(S.nmServico) as nmServico, X.vlServico, X.vlSemDesconto,"
                            "       trim(S.dsServico) as dsServico"
                            "  from conServicoProfissional X join conServico S on S.idServico = X.idServico"
                            " where X.idProfissional = :id order by S.nmServico"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(
            lsvServicos, QStringList{q.fieldByName(QStringLiteral("nmServico")).asString(),
                          br.toString(q.fieldByName(QStringLiteral("vlServico")).asFloat(), 'f', 2),
                          br.toString(q.fieldByName(QStringLiteral("vlSemDesconto")).asFloat(), 'f', 2),
                          q.fieldByName(QStringLiteral("dsServico")).asString()});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idServicoProfissional")).asInteger());
    }
}

// Links a chosen specialty to the current professional. LigacaoEscolhida delivers the complete
// procedure arguments, or an empty result that ends the method before anything is run or reloaded.
void TfrmCadProfissional::btnIncluirEspecialidadeClick()
{
    const auto args = LigacaoEscolhida(this, QStringLiteral("TfrmCadEspecialidade"), QStringLiteral("idEspecialidade"),
                                       QStringLiteral("idProfissional"), ChaveID, QStringLiteral("idEspecialidadeProfissional"));
    if (!args)
        return;
    // The lambda captures args by reference, so it has to run before this method returns. The
    // reload below likewise counts on the procedure having run by then.
    ExecutaAcaoDetalhe([&](TAcao &a) { a.proc(QStringLiteral("SPIconEspecialidadeProfissional"), *args); });
    MontaEspecialidadesDoProfissional();
}

// Removes the link between the professional and the selected specialty; the specialty's own record
// is not what the key identifies. Without a current row, as in an empty list, it shows a message
// and stops, and any answer other than mrYes leaves everything as it was.
void TfrmCadProfissional::btnExcluirEspecialidadeClick()
{
    QTreeWidgetItem *it = lsvEspecialidade->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione uma especialidade para excluir"), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Dejesa realmente excluir esta especialidade do Profissional?")) != mrYes)
        return;
    // The key is copied out of the item before the action, since the reload at the end destroys
    // the item.
    const int id = it->data(0, Qt::UserRole).toInt();
    ExecutaAcaoDetalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPDconEspecialidadeProfissional"), {{QStringLiteral("idEspecialidadeProfissional"), id}, RetornoDoConvenio()});
    });
    MontaEspecialidadesDoProfissional();
}

void TfrmCadProfissional::btnAdicionarServicoClick()
{
    // The permission result is only passed on to ServicoNovo; this method does not refuse the
    // click itself. An empty result stops it before the procedure call, just as with specialties.
    const auto args = ServicoNovo(this, Local->Sessao().TemPermissao(102031021), QStringLiteral("idProfissional"), ChaveID,
                                  QStringLiteral("idServicoProfissional"));
    if (!args)
        return;
    ExecutaAcaoDetalhe([&](TAcao &a) { a.proc(QStringLiteral("SPIconServicoProfissional"), *args); });
    MontaServicosDoProfissional();
}

// Follows the same steps as removing a specialty: require a current row, ask for confirmation,
// copy the link key, delete, reload. The order matters because the reload invalidates the selected
// item.
void TfrmCadProfissional::btnRemoverServicoClick()
{
    QTreeWidgetItem *it = lsvServicos->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione um serviço para remover."), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover este serviço do Profissional?")) != mrYes)
        return;
    const int id = it->data(0, Qt::UserRole).toInt();
    ExecutaAcaoDetalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPDconServicoProfissional"), {{QStringLiteral("idServicoProfissional"), id}, RetornoDoConvenio()});
    });
    MontaServicosDoProfissional();
}
