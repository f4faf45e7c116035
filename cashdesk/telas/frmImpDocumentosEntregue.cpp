/*
 * Filters delivered documents and shows them as a report or a spreadsheet. The company, regional,
 * administrative branch and branch lists form a chain: a tick in one reloads the lists after it,
 * and the user list is reloaded at the end. Both outputs take the same path: Valida checks the
 * dates, FiltroDaTela gathers the ticks, and one shared query builder prepares the data. The chain
 * relies on signals being blocked while lists are filled, or each change would start more reloads.
 */
#include "cashdesk/telas/frmImpDocumentosEntregue.h"

#include "cashdesk/baixa/DocumentosEntregues.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpDocumentosEntregue);

namespace {

QLineEdit *NovaDataMascarada(QWidget *pai, const char *nome)
{
    auto *e = Nomeado<QLineEdit>(pai, nome);
    // With this mask the slashes are part of the text even when nothing is typed, so an empty text
    // cannot be used to detect a blank date; TemDigito does that.
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(110);
    return e;
}

// Tells a blank masked date from one that was started: bare slashes give false, while a single
// typed 1 gives true.
bool TemDigito(const QLineEdit *e)
{
    for (const QChar c : e->text())
        if (c.isDigit())
            return true;
    return false;
}

QList<int> Marcados(const QListWidget *l)
{
    return ui::MarcadosClb(l);
}

// Each item whose state changes emits itemChanged, so the caller blocks the list's signals first.
void MarcaTodos(QListWidget *l, bool marcado)
{
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// One function shared by the whole program and returned by reference, so it can be replaced from
// outside; while empty, Visualizar opens the normal preview.
std::function<void(report::Report &)> &TfrmImpDocumentosEntregue::Visualizador()
{
    static std::function<void(report::Report &)> f;
    return f;
}

TfrmImpDocumentosEntregue::TfrmImpDocumentosEntregue(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmImpDocumentosEntregue"), QStringLiteral("Documentos Entregues"), QSize(980, 620));
    AplicaMetadados(this);
    auto *h = new QHBoxLayout;
    auto *grade = new QGridLayout;
    int n = 0;
    // Creates a titled list with its mark-all box and places it by the running counter n, three to
    // a row: the fifth list has n = 4 and goes to row 1, column 1. The order of the calls below is
    // therefore the layout on screen.
    auto novaLista = [&](const char *nome, const QString &titulo, const char *nomeMarca, QCheckBox **marca) {
        auto *g = new QGroupBox(titulo, this);
        auto *gv = new QVBoxLayout(g);
        auto *l = Nomeado<QListWidget>(g, nome);
        gv->addWidget(l);
        *marca = Nomeado<QCheckBox>(g, nomeMarca, QStringLiteral("Marca / Desmarca Todos"));
        gv->addWidget(*marca);
        grade->addWidget(g, n / 3, n % 3);
        ++n;
        return l;
    };
    clbEmpresa = novaLista("clbEmpresa", QStringLiteral("EMPRESA"), "chkEmpresa", &chkEmpresa);
    clbRegional = novaLista("clbRegional", QStringLiteral("REGIONAL"), "chkRegional", &chkRegional);
    clbFilialAdm = novaLista("clbFilialAdm", QStringLiteral("FILIAL ADMINISTRATIVA"), "chkFilialAdm", &chkFilialAdm);
    clbFilial = novaLista("clbFilial", QStringLiteral("FILIAL"), "chkFilial", &chkFilial);
    clbTipoDocumento = novaLista("clbTipoDocumento", QStringLiteral("TIPO DE DOCUMENTO"), "chkTipoDocumento", &chkTipoDocumento);
    clbUsuario = novaLista("clbUsuario", QStringLiteral("USUÁRIO"), "chkUsuario", &chkUsuario);
    h->addLayout(grade, 1);

    auto *demais = new QGroupBox(QStringLiteral("DEMAIS FILTROS"), this);
    auto *dv = new QVBoxLayout(demais);
    // A period in its own box: "Data Inicial:" and "Data Final:".
    auto periodo = [&](const QString &titulo, const char *nomeIni, const char *nomeFim, QLineEdit *&ini, QLineEdit *&fim) {
        auto *caixa = new QGroupBox(titulo, demais);
        auto *f = new QFormLayout(caixa);
        ini = NovaDataMascarada(caixa, nomeIni);
        fim = NovaDataMascarada(caixa, nomeFim);
        f->addRow(QStringLiteral("Data Inicial:"), ini);
        f->addRow(QStringLiteral("Data Final:"), fim);
        dv->addWidget(caixa);
    };
    periodo(QStringLiteral("Data de Entrega"), "EdtIni", "EdtFim", EdtIni, EdtFim);
    periodo(QStringLiteral("Data de Adesão (Opcional)"), "edtIniAdesao", "edtFimAdesao", edtIniAdesao, edtFimAdesao);
    dv->addStretch();
    btnVisualizar = Nomeado<QPushButton>(demais, "btnVisualizar", QStringLiteral("Visualizar"));
    btnExcel = Nomeado<QPushButton>(demais, "btnExcel", QStringLiteral("Excel"));
    btnVisualizar->setAutoDefault(false);
    btnExcel->setAutoDefault(false);
    dv->addWidget(btnVisualizar);
    dv->addWidget(btnExcel);
    h->addWidget(demais);
    v->addLayout(h, 1);

    // A tick refills the lists that depend on the list ticked.
    const struct { QListWidget *lista; QCheckBox *marca; int nivel; } cadeia[] = {
        {clbEmpresa, chkEmpresa, 0}, {clbRegional, chkRegional, 1}, {clbFilialAdm, chkFilialAdm, 2},
        {clbFilial, chkFilial, 3},   {clbTipoDocumento, chkTipoDocumento, 9}, {clbUsuario, chkUsuario, 9}};
    // The level is the list's place in the chain, and Refaz reloads what comes after it. Document
    // type and user have 9, above every limit tested in Refaz, so ticking them reloads nothing.
    for (const auto &c : cadeia) {
        // Copied to locals so that the lambdas can capture them by value; the array and c are gone
        // once the constructor ends.
        QListWidget *lista = c.lista;
        const int nivel = c.nivel;
        connect(lista, &QListWidget::itemChanged, this, [this, nivel] { Refaz(nivel); });
        connect(c.marca, &QCheckBox::toggled, this, [this, lista, nivel](bool marcado) {
            {
                // Blocked so that marking, say, 40 items does not run Refaz up to 40 times. The
                // inner block ends the blocking before the single Refaz that follows.
                QSignalBlocker b(lista);
                MarcaTodos(lista, marcado);
            }
            Refaz(nivel);
        });
    }
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Visualizar(); }); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Excel(); }); });
}

// Sets both delivery dates to the server's date and loads the lists. The membership dates are not
// touched, so they start blank and do not filter.
void TfrmImpDocumentosEntregue::FormShow()
{
    TfrmSimples::FormShow();
    // The session is asked for the date only when the one kept in Local is not valid.
    const QString hoje = Local->dtServidor.isValid() ? Local->dtServidor.toString(QStringLiteral("dd/MM/yyyy"))
                                                     : Local->Sessao().DataServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
    EdtIni->setText(hoje);
    EdtFim->setText(hoje);
    // Companies must be loaded before Refaz(0), whose queries can depend on the companies ticked.
    // Document types are loaded only here, since Refaz leaves them alone.
    PreencheLista(clbEmpresa, cashdesk::SqlEmpresasDocumentos());
    PreencheLista(clbTipoDocumento, cashdesk::SqlTiposDocumentos());
    Refaz(0);
}

// Refills one list from a query that may depend on the ticks of others. The SQL text is searched
// for the lists' placeholders, and the ticked keys of those found are bound as arrays, so a new
// query can use these names without any change here.
void TfrmImpDocumentosEntregue::PreencheLista(QListWidget *lista, const QString &sql)
{
    // Filling the list changes its items; without the block, each change would call Refaz and
    // start further queries.
    QSignalBlocker b(lista);
    db::Query q;
    q.setSQL(sql);
    QVariantMap params;
    const struct { const char *nome; QListWidget *l; } chaves[] = {
        {"empresas", clbEmpresa}, {"regionais", clbRegional}, {"filiaisAdm", clbFilialAdm}, {"filiais", clbFilial}};
    for (const auto &c : chaves)
        if (sql.contains(QLatin1Char(':') + QLatin1String(c.nome)))
            params.insert(QString::fromLatin1(c.nome), db::ArrayDeChaves(Marcados(c.l)));
    q.bind(params);
    q.open();
    ui::MontaClb(QStringLiteral("chave"), QStringLiteral("texto"), lista, &q, true, true);
}

// The tests are cumulative, not exclusive: level 0 reloads regionals, administrative branches,
// branches and users; level 2 reloads branches and users; level 3 only users. They run from the
// top of the chain down because a later query can read the ticks of a list reloaded just before
// it.
void TfrmImpDocumentosEntregue::Refaz(int nivel)
{
    if (nivel < 1)
        PreencheLista(clbRegional, cashdesk::SqlRegionaisDocumentos());
    if (nivel < 2)
        PreencheLista(clbFilialAdm, cashdesk::SqlFiliaisAdmDocumentos());
    if (nivel < 3)
        PreencheLista(clbFilial, cashdesk::SqlFiliaisDocumentos());
    if (nivel < 4)
        PreencheLista(clbUsuario, cashdesk::SqlUsuariosDocumentos());
}

// Checks the four dates in order and stops at the first bad one, with a message and the focus on
// its field. The dates go back through the parameters; the id* members are updated only after all
// of them pass, so a refusal leaves the earlier keys in place.
bool TfrmImpDocumentosEntregue::Valida(QDate &ini, QDate &fim, QDate &iniAdesao, QDate &fimAdesao)
{
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    const struct { QLineEdit *e; QDate *d; const char *msg; bool opcional; } campos[] = {
        {EdtIni, &ini, "A Data Inicial de Entrega é inválida!", false},
        {EdtFim, &fim, "A Data Final de Entrega é inválida!", false},
        {edtIniAdesao, &iniAdesao, "A Data Inicial de Adesão é inválida!", true},
        {edtFimAdesao, &fimAdesao, "A Data Final de Adesão é inválida!", true},
    };
    for (const auto &c : campos) {
        *c.d = QDate();
        // A blank optional date is skipped and stays a null QDate. Once a digit is typed the date
        // has to be complete: a lone 12 for the day is refused, and so is 31/02/2024, which is no
        // real day.
        if (c.opcional && !TemDigito(c.e))
            continue;
        *c.d = QDate::fromString(c.e->text(), fmt);
        if (!c.d->isValid()) {
            Local->MSG_OK(QString::fromUtf8(c.msg));
            c.e->setFocus();
            return false;
        }
    }
    idEmpresa = ui::ChavesClb(clbEmpresa);
    idRegional = ui::ChavesClb(clbRegional);
    idFilialAdm = ui::ChavesClb(clbFilialAdm);
    idFilial = ui::ChavesClb(clbFilial);
    idUsuario = ui::ChavesClb(clbUsuario);
    idTipoDoc = ui::ChavesClb(clbTipoDocumento);
    return true;
}

namespace {

// Takes the ticks straight from the lists, not from the id* members. The membership dates may be
// null here, when they were left blank.
cashdesk::FiltroDocumentosEntregues FiltroDaTela(const TfrmImpDocumentosEntregue *t, const QDate &ini, const QDate &fim,
                                                 const QDate &iniAdesao, const QDate &fimAdesao)
{
    cashdesk::FiltroDocumentosEntregues f;
    f.dtIni = ini;
    f.dtFim = fim;
    f.dtIniAdesao = iniAdesao;
    f.dtFimAdesao = fimAdesao;
    f.empresas = ui::MarcadosClb(t->clbEmpresa);
    f.regionais = ui::MarcadosClb(t->clbRegional);
    f.filiaisAdm = ui::MarcadosClb(t->clbFilialAdm);
    f.filiais = ui::MarcadosClb(t->clbFilial);
    f.tipos = ui::MarcadosClb(t->clbTipoDocumento);
    f.usuarios = ui::MarcadosClb(t->clbUsuario);
    return f;
}

} // namespace

void TfrmImpDocumentosEntregue::Visualizar()
{
    QDate ini, fim, iniAdesao, fimAdesao;
    if (!Valida(ini, fim, iniAdesao, fimAdesao))
        return;
    // Declared before the report, which receives its address, so the query is still alive when the
    // report is destroyed.
    db::Query QRY;
    cashdesk::MontaConsultaDocumentosEntregues(QRY, FiltroDaTela(this, ini, fim, iniAdesao, fimAdesao));
    QRY.open();
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("EntregaDeDocumentos"), r))
        return;
    r.setDataset(QStringLiteral("QRY"), &QRY);
    // The period text covers the delivery dates only; a membership filter does not appear in it.
    r.setVariable(QStringLiteral("Periodo"), cashdesk::PeriodoDocumentosEntregues(ini, fim));
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}

// Validation comes before the waiting message, so a refused date never leaves that message on
// screen.
void TfrmImpDocumentosEntregue::Excel()
{
    QDate ini, fim, iniAdesao, fimAdesao;
    if (!Valida(ini, fim, iniAdesao, fimAdesao))
        return;
    Local->MSG_Carregando(QStringLiteral("Montando Excel..."));
    try {
        db::Query QRY;
        cashdesk::MontaConsultaDocumentosEntregues(QRY, FiltroDaTela(this, ini, fim, iniAdesao, fimAdesao));
        QRY.open();
        office::PastaDeTrabalho pasta;
        cashdesk::PlanilhaDocumentosEntregues(pasta, cashdesk::PeriodoDocumentosEntregues(ini, fim), QRY, Local->CorSistema);
        // The waiting message is closed before the finished workbook is opened.
        Local->CarregandoFechar();
        Local->AbreExcel(pasta);
    } catch (...) {
        Local->CarregandoFechar();
        throw;
    }
}
