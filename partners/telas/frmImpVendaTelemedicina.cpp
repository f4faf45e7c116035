/*
 * Narrows telemedicine sales by place, person and period, then shows them as a report or writes
 * them to a workbook. Showing the form proposes a whole month and fills the lists; a change of
 * company, regional or administrative branch queries the place lists below it again, using what is
 * checked at that moment. The person lists are loaded on showing and do not depend on the places.
 * Both buttons run ValidaCampos first, then pass the struct from Filtro to
 * DadosVendasTelemedicina, whose tables feed either output.
 */
#include "partners/telas/frmImpVendaTelemedicina.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"
#include "partners/convenios/VendasTelemedicina.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

QV_REGISTRA_TELA(TfrmImpVendaTelemedicina);

namespace {

// Used both to write the dates and to parse them back, so it has to agree with the 99/99/9999 mask
// of the two fields.
const QString kFormato = QStringLiteral("dd/MM/yyyy");

// Signals are held back because itemChanged fires for each item: with 40 companies, one click on
// the box would otherwise query the lower lists 40 times. The caller runs Refaz once afterwards
// instead.
void MarcaTodos(QListWidget *l, bool marcado)
{
    const QSignalBlocker b(l);
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// Hands out a reference to a function-local static, so one assignment holds for each instance of
// the form until it is replaced. While it is empty, btnVisualizarClick uses the normal preview.
std::function<void(report::Report &)> &TfrmImpVendaTelemedicina::Visualizador()
{
    static std::function<void(report::Report &)> f;
    return f;
}

TfrmImpVendaTelemedicina::TfrmImpVendaTelemedicina(QWidget *parent) : TfrmSimples(parent)
{
    // Closing destroys the form, so a caller must not read its fields, such as ArquivoGerado,
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = IniciaDialogo(QStringLiteral("frmImpVendaTelemedicina"), QStringLiteral("Relatório Vendas TeleMedicina"),
                            QSize(1000, 660));
    SetTag(this, 109000188);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto *grade = new QGridLayout;
    // Each call creates two widgets: the list is the return value and its check-all box comes back
    // through marca. The connections are made later, once all the lists exist.
    auto novaLista = [&](int linha, int coluna, const char *nome, const QString &titulo, const char *nomeMarca,
                         QCheckBox **marca) {
        auto *g = new QGroupBox(titulo, this);
        g->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; color: #1F4E79; }"));
        auto *gv = new QVBoxLayout(g);
        auto *l = Nomeado<QListWidget>(g, nome);
        gv->addWidget(l);
        *marca = Nomeado<QCheckBox>(g, nomeMarca, QStringLiteral("Marca / Desmarca Todos"));
        gv->addWidget(*marca);
        grade->addWidget(g, linha, coluna);
        return l;
    };
    clbEmpresa = novaLista(0, 0, "clbEmpresa", QStringLiteral("EMPRESA"), "chkEmpresa", &chkEmpresa);
    clbRegional = novaLista(0, 1, "clbRegional", QStringLiteral("REGIONAL"), "chkRegional", &chkRegional);
    clbFilialAdm = novaLista(0, 2, "clbFilialAdm", QStringLiteral("FILIAL ADMINISTRATIVA"), "chkFilialAdm", &chkFilialAdm);
    clbFilial = novaLista(1, 0, "clbFilial", QStringLiteral("FILIAL"), "chkFilial", &chkFilial);
    clbGerenteRegional = novaLista(1, 1, "clbGerenteRegional", QStringLiteral("GERENTE REGIONAL"), "chkGerenteRegional",
                                   &chkGerenteRegional);
    clbGerenteComercial = novaLista(1, 2, "clbGerenteComercial", QStringLiteral("GERENTE COMERCIAL"),
                                    "chkGerenteComercial", &chkGerenteComercial);
    clbVendedores = novaLista(2, 0, "clbVendedores", QStringLiteral("VENDEDORES"), "chkVendedores", &chkVendedores);
    clbFuncionario = novaLista(2, 1, "clbFuncionario", QStringLiteral("FUNCIONÁRIOS"), "chkFuncionario", &chkFuncionario);

    auto *demais = new QGroupBox(QStringLiteral("DEMAIS FILTROS"), this);
    demais->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; color: #1F4E79; }"));
    auto *dv = new QVBoxLayout(demais);
    auto *datas = new QFormLayout;
    auto novaData = [&](const char *nome) {
        auto *e = Nomeado<QLineEdit>(demais, nome);
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        e->setMaximumWidth(110);
        return e;
    };
    edtIni = novaData("edtIni");
    edtFim = novaData("edtFim");
    datas->addRow(QStringLiteral("Data Inicial:"), edtIni);
    datas->addRow(QStringLiteral("Data Final:"), edtFim);
    dv->addLayout(datas);
    auto *tipo = new QGroupBox(QStringLiteral("Tipo Relatório"), demais);
    tipo->setObjectName(QStringLiteral("rgTipoRelatorio"));
    auto *tv = new QHBoxLayout(tipo);
    rgTipoRelatorio = new QButtonGroup(this);
    rbAnalitico = Nomeado<QRadioButton>(tipo, "rbAnalitico", QStringLiteral("Analítico"));
    rbSintetico = Nomeado<QRadioButton>(tipo, "rbSintetico", QStringLiteral("Sintético"));
    // Both button handlers depend on these ids: checkedId() == 1 means synthetic, anything else
    // analytic.
    rgTipoRelatorio->addButton(rbAnalitico, 0);
    rgTipoRelatorio->addButton(rbSintetico, 1);
    // With no button checked, checkedId() would be -1 and the handlers would go for analytic
    // without the screen showing it.
    rbAnalitico->setChecked(true);
    tv->addWidget(rbAnalitico);
    tv->addWidget(rbSintetico);
    dv->addWidget(tipo);
    dv->addStretch();
    grade->addWidget(demais, 2, 2);
    v->addLayout(grade, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnVisualizar = Nomeado<QPushButton>(this, "btnVisualizar", QStringLiteral("Visualizar"));
    btnExcel = Nomeado<QPushButton>(this, "btnExcel", QStringLiteral("Excel"));
    // An auto-default button in a dialog is pressed by Enter, so finishing a date with Enter could
    // start a report.
    btnVisualizar->setAutoDefault(false);
    btnExcel->setAutoDefault(false);
    botoes->addWidget(btnVisualizar);
    botoes->addWidget(btnExcel);
    v->addLayout(botoes);

    // A company, regional or administrative branch refills the place lists below it; each box sets its own
    // list.
    const struct { QListWidget *lista; QCheckBox *marca; int nivel; } cadeia[] = {
        {clbEmpresa, chkEmpresa, 0},
        {clbRegional, chkRegional, 1},
        {clbFilialAdm, chkFilialAdm, 2},
        {clbFilial, chkFilial, 9},
        {clbGerenteRegional, chkGerenteRegional, 9},
        {clbGerenteComercial, chkGerenteComercial, 9},
        {clbVendedores, chkVendedores, 9},
        {clbFuncionario, chkFuncionario, 9}};
    // The level is the list's place in the chain, and Refaz(n) refills the place lists below level
    // n. A tick in clbRegional (1) therefore refills administrative branches and branches, while 9
    // marks lists with nothing to refill. Both values are copied to locals and captured by value
    // because the table no longer exists when the signals fire.
    for (const auto &c : cadeia) {
        QListWidget *lista = c.lista;
        const int nivel = c.nivel;
        if (nivel < 9)
            connect(lista, &QListWidget::itemChanged, this, [this, nivel] { ExecutaAcao([this, nivel] { Refaz(nivel); }); });
        // clicked comes from the user's click and not from setChecked, so setting the box from
        // code would leave its list unchanged.
        connect(c.marca, &QCheckBox::clicked, this, [this, lista, nivel](bool marcado) {
            MarcaTodos(lista, marcado);
            if (nivel < 9)
                ExecutaAcao([this, nivel] { Refaz(nivel); });
        });
    }
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnExcelClick(); }); });
}

void TfrmImpVendaTelemedicina::FormShow()
{
    TfrmSimples::FormShow();
    // The server date already held in Local is preferred; the server is asked only when that one
    // is not valid.
    const QDate hoje = Local->dtServidor.isValid() ? Local->dtServidor.date() : Local->DataServidor().date();
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    edtIni->setText(primeiro.toString(kFormato));
    // The first of the next month minus one day gives the last day for any month length:
    // 01/02/2024 goes to 01/03/2024 and back to 29/02/2024. December rolls over into the next year
    // the same way.
    edtFim->setText(primeiro.addMonths(1).addDays(-1).toString(kFormato));
    ExecutaAcao([this] {
        MontaEmpresas();
        // Companies must be in place first, because the three lists filled here are filtered by
        // the companies checked.
        Refaz(0);
        // These conditions become part of the SQL text instead of being bound, so they must remain
        // literals from the code and never come from input. The post conditions and flVenda are
        // independent, so one person can appear in more than one list. Unlike the place queries,
        // these get no user id.
        const struct { QListWidget *lista; const char *condicao; } pessoas[] = {
            {clbGerenteRegional, "K.idCargo = 67"},
            {clbGerenteComercial, "K.idCargo = 74"},
            {clbVendedores, "K.flVenda"},
            {clbFuncionario, "not K.flVenda"}};
        for (const auto &p : pessoas) {
            const QSignalBlocker b(p.lista);
            db::Query q;
            q.setSQL(conveniados::SqlFuncionariosTelemedicina(QString::fromLatin1(p.condicao)));
            q.open();
            ui::MontaClb(QStringLiteral("chave"), QStringLiteral("texto"), p.lista, &q, true, true);
        }
    });
}

namespace {

// Runs a query and loads its chave and texto columns into the list, so the SQL must return both
// names. Callers may pass more values than the query uses, as only keys found as ":key" in the
// text are bound. That test is a plain substring search: a key "filiais" would also match
// ":filiaisAdm", so no key may be the beginning of another placeholder.
void Preenche(QListWidget *lista, const QString &sql, const QVariantMap &valores)
{
    // Keeps the refill from looking like user ticks, which could start another Refaz while one is
    // still running.
    const QSignalBlocker b(lista);
    db::Query q;
    q.setSQL(sql);
    QVariantMap usados;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (sql.contains(QLatin1Char(':') + it.key()))
            usados.insert(it.key(), it.value());
    q.bind(usados);
    q.open();
    ui::MontaClb(QStringLiteral("chave"), QStringLiteral("texto"), lista, &q, true, true);
}

} // namespace

// Top of the chain: the only value offered to the query is the logged-in user, so no other list
// has to be filled before it.
void TfrmImpVendaTelemedicina::MontaEmpresas()
{
    Preenche(clbEmpresa, conveniados::SqlEmpresasTelemedicina(), {{QStringLiteral("logado"), Local->idUsuario}});
}

// The checked companies are read from the list on each call and sent as one array, so the result
// follows the ticks of that moment.
void TfrmImpVendaTelemedicina::MontaRegionais()
{
    Preenche(clbRegional, conveniados::SqlRegionaisTelemedicina(),
             {{QStringLiteral("logado"), Local->idUsuario},
              {QStringLiteral("empresas"), db::ArrayDeChaves(ui::MarcadosClb(clbEmpresa))}});
}

void TfrmImpVendaTelemedicina::MontaFiliaisAdm()
{
    Preenche(clbFilialAdm, conveniados::SqlFiliaisAdmTelemedicina(),
             {{QStringLiteral("logado"), Local->idUsuario},
              {QStringLiteral("empresas"), db::ArrayDeChaves(ui::MarcadosClb(clbEmpresa))},
              {QStringLiteral("regionais"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))}});
}

// Takes the ticks of all three lists above, which is why it has to run after each of them has been
// refilled.
void TfrmImpVendaTelemedicina::MontaFiliais()
{
    Preenche(clbFilial, conveniados::SqlFiliaisTelemedicina(),
             {{QStringLiteral("logado"), Local->idUsuario},
              {QStringLiteral("empresas"), db::ArrayDeChaves(ui::MarcadosClb(clbEmpresa))},
              {QStringLiteral("regionais"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))},
              {QStringLiteral("filiaisAdm"), db::ArrayDeChaves(ui::MarcadosClb(clbFilialAdm))}});
}

// The order is fixed from top to bottom, because each query reads the ticks of the lists above it;
// running branches first would filter them by ticks about to be replaced. Level 0 refills three
// lists, level 1 skips the regionals, level 2 refills branches alone, and 3 or more does nothing.
void TfrmImpVendaTelemedicina::Refaz(int nivel)
{
    if (nivel < 1)
        MontaRegionais();
    if (nivel < 2)
        MontaFiliaisAdm();
    if (nivel < 3)
        MontaFiliais();
}

// Stops at the first date that does not parse, puts the focus there and leaves the id fields as
// they were. On success it stores the checked keys as text in those fields; the query does not use
// them, since Filtro reads the lists again.
bool TfrmImpVendaTelemedicina::ValidaCampos()
{
    const struct { QLineEdit *campo; const char *mensagem; } datas[] = {
        {edtIni, "Informe a Data Inicial"}, {edtFim, "Informe a Data Final"}};
    for (const auto &d : datas) {
        if (!QDate::fromString(d.campo->text(), kFormato).isValid()) {
            Local->MSG_OK(QString::fromUtf8(d.mensagem), true);
            d.campo->setFocus();
            return false;
        }
    }
    idEmpresa = ui::ChavesClb(clbEmpresa);
    idRegional = ui::ChavesClb(clbRegional);
    idFilialAdm = ui::ChavesClb(clbFilialAdm);
    idFilial = ui::ChavesClb(clbFilial);
    idGeare = ui::ChavesClb(clbGerenteRegional);
    idGecom = ui::ChavesClb(clbGerenteComercial);
    idVendedor = ui::ChavesClb(clbVendedores);
    idFuncionario = ui::ChavesClb(clbFuncionario);
    return true;
}

// Parses the dates without checking them, so it must follow a successful ValidaCampos; an
// incomplete date would end up in the filter as an invalid QDate.
conveniados::FiltroTelemedicina TfrmImpVendaTelemedicina::Filtro() const
{
    conveniados::FiltroTelemedicina f;
    f.idUsuario = Local->idUsuario;
    f.inicio = QDate::fromString(edtIni->text(), kFormato);
    f.fim = QDate::fromString(edtFim->text(), kFormato);
    f.empresas = ui::MarcadosClb(clbEmpresa);
    f.regionais = ui::MarcadosClb(clbRegional);
    f.filiaisAdm = ui::MarcadosClb(clbFilialAdm);
    f.filiais = ui::MarcadosClb(clbFilial);
    f.geares = ui::MarcadosClb(clbGerenteRegional);
    f.gecoms = ui::MarcadosClb(clbGerenteComercial);
    f.vendedores = ui::MarcadosClb(clbVendedores);
    f.funcionarios = ui::MarcadosClb(clbFuncionario);
    return f;
}

void TfrmImpVendaTelemedicina::btnVisualizarClick()
{
    if (!ValidaCampos())
        return;
    const bool sintetico = rgTipoRelatorio->checkedId() == 1;
    const conveniados::DadosTelemedicina dados = conveniados::DadosVendasTelemedicina(Filtro(), sintetico);
    report::Report r;
    if (!Local->CarregaRelatorio(sintetico ? QStringLiteral("VendasTelemedicinaSintetico")
                                           : QStringLiteral("VendasTelemedicinaAnalitico"),
                                 r))
        return;
    // The report receives raw pointers, so the datasets must exist until it has been shown.
    // Holding each one by unique_ptr keeps its address fixed when the vector grows and moves its
    // elements.
    std::vector<std::unique_ptr<conveniados::LinhasTelemedicina>> fontes;
    for (const auto &t : dados.tabelas) {
        fontes.push_back(std::make_unique<conveniados::LinhasTelemedicina>(t));
        // Each table is registered under its own name, so the names in the data and in the two
        // templates have to agree.
        r.setDataset(t.nome, fontes.back().get());
    }
    r.setVariable(QStringLiteral("Periodo"),
                  QStringLiteral("Perído: ") + edtIni->text() + QStringLiteral(" Até ") + edtFim->text());
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}

void TfrmImpVendaTelemedicina::btnExcelClick()
{
    if (!ValidaCampos())
        return;
    const bool sintetico = rgTipoRelatorio->checkedId() == 1;
    // Read before the loading window opens, so an exception from the query leaves no window behind
    // to be closed.
    const conveniados::DadosTelemedicina dados = conveniados::DadosVendasTelemedicina(Filtro(), sintetico);
    // This window is not tied to a scope: the success path and both branches of the catch must
    // each close it, and so must any new exit added between them.
    Local->MSG_Carregando(QStringLiteral("Gerando Excel. Aguarde..."));
    try {
        office::PastaDeTrabalho pasta;
        conveniados::MontaPlanilhasTelemedicina(pasta, dados, edtIni->text(), edtFim->text(), Local->CorSistema);
        ArquivoGerado = Local->AbreExcel(pasta);
        Local->CarregandoFechar();
    } catch (const std::exception &) {
        // The analytic writer closes the loading window first; the synthetic one shows the message first.
        if (sintetico) {
            Local->MSG_OK(QStringLiteral("Erro Ao Gerar Excel"), true);
            Local->CarregandoFechar();
        } else {
            Local->CarregandoFechar();
            Local->MSG_OK(QStringLiteral("erro Ao Gerar O excel"), true);
        }
    }
}
