/*
 * Gathers a month and the ticked regionals, administrative branches and branches, and writes the
 * telemedicine clients that match them to an Excel workbook. Opening the window fills the three
 * lists from the top of the chain down; a later tick refills just the lists after the one ticked,
 * whose queries can take the ticked keys as parameters. The lists themselves hold the selection,
 * so each refill and the export read the ticks afresh. The export checks the month first, then
 * runs the query and builds the workbook under a wait notice.
 */
#include "partners/telas/frmImpClientesAtivosTeleMedicina.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/office/Planilha.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"
#include "partners/convenios/ClientesAtivosTelemedicina.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpClientesAtivosTeleMedicina);

namespace {

// A heading in the system's colour over a list or a group of fields.
QLabel *Cabecalho(QWidget *pai, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    // An unset QColor is invalid and its name() reads as black, so dark blue stands in until the
    // system colour is known.
    const QColor cor = Local->CorSistema.isValid() ? Local->CorSistema : QColor(Qt::darkBlue);
    l->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; padding: 3px;").arg(cor.name()));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

TfrmImpClientesAtivosTeleMedicina::TfrmImpClientesAtivosTeleMedicina(QWidget *parent) : TfrmSimples(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    auto *v = IniciaDialogo(QStringLiteral("frmImpClientesAtivosTeleMedicina"), QStringLiteral("Clientes Ativos - TeleMedicina"));
    SetTag(this, 109000253);

    auto *grade = new QGridLayout;
    // Stacks heading, list and tick-all box in one grid cell. The list is the return value, so the
    // check box comes back through `marca`.
    auto novaLista = [&](int linha, int coluna, const char *nome, const QString &titulo, const char *nomeMarca,
                         QCheckBox **marca) {
        auto *caixa = new QVBoxLayout;
        caixa->setSpacing(2);
        caixa->addWidget(Cabecalho(this, titulo));
        auto *l = Nomeado<QListWidget>(this, nome);
        l->setMinimumSize(260, 150);
        caixa->addWidget(l, 1);
        *marca = Nomeado<QCheckBox>(this, nomeMarca, QStringLiteral("Marca / Desmarca Todos"));
        caixa->addWidget(*marca);
        grade->addLayout(caixa, linha, coluna);
        return l;
    };
    // The grid position is not the chain order: the administrative branches sit at the top right
    // but come between regionals and branches when the lists are refilled.
    clbRegional = novaLista(0, 0, "clbRegional", QStringLiteral("REGIONAL"), "chkRegional", &chkRegional);
    clbFilial = novaLista(1, 0, "clbFilial", QStringLiteral("FILIAL"), "chkFilial", &chkFilial);
    clbFilialAdm = novaLista(0, 1, "clbFilialAdm", QStringLiteral("FILIAL ADMINISTRATIVA"), "chkFilialAdm", &chkFilialAdm);

    auto *demais = new QVBoxLayout;
    demais->setSpacing(4);
    demais->addWidget(Cabecalho(this, QStringLiteral("DEMAIS FILTROS")));
    auto *campos = new QFormLayout;
    edtCompetencia = Nomeado<QLineEdit>(this, "edtCompetencia");
    // With this mask text() drops the blanks but keeps the slash, so an untouched field reads "/"
    // and isEmpty() cannot detect it. Excel() relies on the parsed date being invalid instead.
    edtCompetencia->setInputMask(QStringLiteral("99/9999;_"));
    edtCompetencia->setMaximumWidth(90);
    campos->addRow(QStringLiteral("Competência"), edtCompetencia);
    demais->addLayout(campos);
    chkColuna = Nomeado<QCheckBox>(this, "chkColuna", QStringLiteral("Exibir Coluna Qt. Vida"));
    demais->addWidget(chkColuna);
    demais->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnExcel = Nomeado<QPushButton>(this, "btnExcel", QStringLiteral("Excel"));
    btnExcel->setAutoDefault(false);
    botoes->addWidget(btnExcel);
    demais->addLayout(botoes);
    grade->addLayout(demais, 1, 1);
    v->addLayout(grade);
    // The size is fixed only after the layouts are complete, because sizeHint() measures their
    // contents. expandedTo takes the larger value per side: a hint of 580 x 500 gives 600 x 500.
    setFixedSize(sizeHint().expandedTo(QSize(600, 460)));

    // A tick refills the lists that depend on the list ticked: regionals -> administrative branches ->
    // branches.
    const struct { QListWidget *lista; QCheckBox *marca; int nivel; } cadeia[] = {
        {clbRegional, chkRegional, 1}, {clbFilialAdm, chkFilialAdm, 2}, {clbFilial, chkFilial, 3}};
    // The handlers run long after `cadeia` is gone, so they capture copies of the list pointer and
    // the level, not the loop's reference.
    for (const auto &c : cadeia) {
        QListWidget *lista = c.lista;
        const int nivel = c.nivel;
        connect(lista, &QListWidget::itemChanged, this, [this, nivel] { ExecutaAcao([this, nivel] { Refaz(nivel); }); });
        connect(c.marca, &QCheckBox::toggled, this, [this, lista, nivel](bool marcado) {
            {
                // Each setCheckState would otherwise emit itemChanged and run a refill: ticking 40
                // items would run 40. The inner block releases the signals first, then a single
                // Refaz follows.
                QSignalBlocker b(lista);
                for (int i = 0; i < lista->count(); ++i)
                    lista->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
            }
            ExecutaAcao([this, nivel] { Refaz(nivel); });
        });
    }
    connect(btnExcel, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Excel(); }); });
}

void TfrmImpClientesAtivosTeleMedicina::FormShow()
{
    TfrmSimples::FormShow();
    // Level 0 means that no list was ticked, so all three are filled.
    Refaz(0);
    // The session is asked for the server date only when no valid one is already held. The
    // "MM/yyyy" format fits the field's mask: a day in March gives "03/" and the year.
    const QDate hoje = Local->dtServidor.isValid() ? Local->dtServidor.date() : Local->Sessao().DataServidor().date();
    edtCompetencia->setText(hoje.toString(QStringLiteral("MM/yyyy")));
}

// Runs one list's query with the logged user and, where the SQL names them, the keys ticked in the
// lists above it. Those keys are read from the widgets at this moment, so the lists above must
// already be up to date.
void TfrmImpClientesAtivosTeleMedicina::PreencheLista(QListWidget *lista, const QString &sql)
{
    db::Query q;
    q.setSQL(sql);
    QVariantMap params{{QStringLiteral("logado"), Local->idUsuario}};
    const struct { const char *nome; QListWidget *l; } chaves[] = {{"regionais", clbRegional}, {"filiaisAdm", clbFilialAdm}};
    // The SQL text decides what is bound: a query with ":regionais" but not ":filiaisAdm" receives
    // `logado` and `regionais` only. A new list parameter has to be added to `chaves` under the
    // name used in the SQL.
    for (const auto &c : chaves)
        if (sql.contains(QLatin1Char(':') + QLatin1String(c.nome)))
            params.insert(QString::fromLatin1(c.nome), db::ArrayDeChaves(ui::MarcadosClb(c.l)));
    q.bind(params);
    ui::MontaClb(QStringLiteral("chave"), QStringLiteral("texto"), lista, &q, true, true);
}

// Refills the lists after the given level: 0 fills all three, 1 the administrative branches and
// branches, 2 the branches alone, 3 nothing. The order of the steps matters, since a later query
// may read the ticks of a list refilled just before it.
void TfrmImpClientesAtivosTeleMedicina::Refaz(int nivel)
{
    if (nivel < 1)
        PreencheLista(clbRegional, conveniados::SqlRegionaisTeleMedicina());
    if (nivel < 2)
        PreencheLista(clbFilialAdm, conveniados::SqlFiliaisAdmTeleMedicina());
    if (nivel < 3)
        PreencheLista(clbFilial, conveniados::SqlFiliaisTeleMedicina());
}

void TfrmImpClientesAtivosTeleMedicina::Excel()
{
    // The month is checked before anything else changes, so a refused export leaves the stored
    // keys and the last workbook's name as they were.
    const QDate inicio = conveniados::InicioCompetencia(edtCompetencia->text());
    if (!inicio.isValid()) {
        Local->MSG_OK(QStringLiteral("Informe uma Competência Válida"), true);
        edtCompetencia->setFocus();
        return;
    }
    idRegional = ui::ChavesClb(clbRegional);
    idFilialAdm = ui::ChavesClb(clbFilialAdm);
    idFilial = ui::ChavesClb(clbFilial);
    conveniados::FiltroClientesAtivosTeleMedicina f;
    f.competencia = inicio;
    f.regionais = ui::MarcadosClb(clbRegional);
    f.filiaisAdm = ui::MarcadosClb(clbFilialAdm);
    f.filiais = ui::MarcadosClb(clbFilial);
    f.idUsuarioLogado = Local->idUsuario;

    Local->MSG_Carregando(QStringLiteral("Carregando Dados e Montando Excel"));
    // The notice is closed on both paths: before the finished workbook is opened, and on an
    // exception, which is then rethrown so that the caller still learns of the failure.
    try {
        db::Query q;
        conveniados::AbreClientesAtivosTeleMedicina(q, f);
        office::PastaDeTrabalho pasta;
        // The sheet receives the month as typed, while the query was filtered by the date parsed
        // from it.
        conveniados::MontaPlanilhaClientesAtivosTeleMedicina(pasta, edtCompetencia->text(), q, chkColuna->isChecked(),
                                                             Local->CorSistema);
        Local->CarregandoFechar();
        ArquivoGerado = Local->AbreExcel(pasta);
    } catch (...) {
        Local->CarregandoFechar();
        throw;
    }
}
