/*
 * Edits a promotion on the main tab and its linked records on five detail tabs, each backed by a
 * PaginaDetalhePromocao with its own list query. The main record is validated and then saved by
 * the base class, while the detail tabs write at once through stored procedures and reload their
 * list afterwards. Both paths depend on ChaveID, the key of the current promotion, which is bound
 * to the list queries and passed to the insert procedures. The reduced waiting period checkbox
 * decides whether the number of days is shown and whether it is stored.
 */
#include "salesforce/telas/frmCadPromocaoCarencia.h"

#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/frmMontaCheckBox.h"
#include "core/ui/DataEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "salesforce/promocoes/RegrasPromocao.h"
#include "salesforce/telas/frmEditaPercentuaisDaCarencia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

QV_REGISTRA_TELA(TfrmCadPromocaoCarencia);

namespace {

// Eight required digits with "_" shown for those not typed yet. It is used for the start date
// search.
const QString kMascaraData = QStringLiteral("99/99/9999;_");

} // namespace

// The fields are created before the pages and signals that use them, and the last call brings the
// days field in line with its checkbox.
TfrmCadPromocaoCarencia::TfrmCadPromocaoCarencia(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadPromocaoCarencia"));
    AplicaMetadados(this);
    pgcDados->setTabText(0, QStringLiteral("Principal"));
    DescreveTabela(QStringLiteral("comPromocaoVendaCarenciaValorAdesao"), QStringLiteral("idPromocao"));
    // P.* feeds the edit fields, while the aliases Inicio, Final, ZeraCarencia, ZeraAdesao and
    // Obrigatoria feed the grid columns of the same names. Renaming an alias means renaming its
    // column below. The closing "where 1 = 1" leaves room for further conditions joined with
    // "and".
    SelectDescrito = QStringLiteral(
        "select P.*, to_char(P.dtInicio, 'DD/MM/YYYY') as Inicio, to_char(P.dtFinal, 'DD/MM/YYYY') as Final,"
        "       case when P.flZeraCarencia then 'Sim' else 'Não' end as ZeraCarencia,"
        "       case when P.flZeraAdesao then 'Sim' else 'Não' end as ZeraAdesao,"
        "       case when P.flObrigatoria then 'Sim' else 'Não' end as Obrigatoria"
        "  from comPromocaoVendaCarenciaValorAdesao P where 1 = 1");
    OrdemDescrita = QStringLiteral("P.dtInicio, P.idPromocao");
    LimiteDescrito = 50;

    edtNome = CampoTexto(QStringLiteral("nmPromocao"), QStringLiteral("Nome da Promoção*"));
    edtNome->setMaxLength(100);
    edtInicio = CampoData(QStringLiteral("dtInicio"), QStringLiteral("Inicio*"));
    edtFim = CampoData(QStringLiteral("dtFinal"), QStringLiteral("Fim*"));
    chkObrigatoria = CampoMarca(QStringLiteral("flObrigatoria"), QStringLiteral("Obrigatória"));
    chkZeraCarencia = CampoMarca(QStringLiteral("flZeraCarencia"),
        QStringLiteral("Zerar Carência     -->     Se Marcado Os Dependentes e o Titular Irá Entrar com Carência Zero"));
    chkZeraAdesao = CampoMarca(QStringLiteral("flZeraAdesao"),
        QStringLiteral("Zerar Adesão      -->      Se Marcado a Venda Irá Ter o Valor de Adesão Zerado"));
    chkCarenciaReduzida = CampoMarca(QStringLiteral("flCarenciaReduzida"),
        QStringLiteral("Carência Reduzida -->  Se marcado a Venda terá a Carência Reduzida"));
    edtQtdDias = CampoNumero(QStringLiteral("nnQtdDias"), QStringLiteral("Carência Reduzida (dias)"));

    // The position of these items is what the mask below and CondicaoBusca test: 0 is the name and
    // 1 the start date.
    cmbLocalizaPor->addItems({QStringLiteral("Nome"), QStringLiteral("dt. Inicio")});
    cmbLocalizaPor->setCurrentIndex(0);
    // Has no column in the table; it is a search option that FiltroFixo reads.
    chkSomenteAtivas = promocaotela::CriaSomenteAtivas(PNL);
    AdicionaColunaGrade(QStringLiteral("nmPromocao"), QStringLiteral("Nome da Promoção"), 200);
    AdicionaColunaGrade(QStringLiteral("Inicio"), QStringLiteral("Inicio"), 100);
    AdicionaColunaGrade(QStringLiteral("Final"), QStringLiteral("Final"), 100);
    AdicionaColunaGrade(QStringLiteral("ZeraCarencia"), QStringLiteral("Zerar Carência"), 100);
    AdicionaColunaGrade(QStringLiteral("ZeraAdesao"), QStringLiteral("Zerar Adesão"), 100);
    AdicionaColunaGrade(QStringLiteral("Obrigatoria"), QStringLiteral("Obrigatória"), 100);
    connect(cmbLocalizaPor, &QComboBox::currentIndexChanged, this, [this](int i) {
        EdtTextoLocaliza->setInputMask(i == 1 ? kMascaraData : QString());
    });

    // Each list query returns the key of the link row first and then the texts to show. That key,
    // not the key of the sale type or branch, is what the delete procedures take, so the first
    // column must stay the link key.
    pgTiposVenda = PaginaDetalhePromocao::Nova(pgcDados, QStringLiteral("TiposVenda"), QStringLiteral("Tipos Venda"),
                                               QStringLiteral("Tipos De Venda"));
    pgTiposVenda.sqlLista = QStringLiteral(
        "select P.idPromocaoTipoVenda, trim(T.nmTipoVenda) as nmTipoVenda"
        "  from comPromocaoVendaCarenciaValorAdesaoTipoVenda P join comTipoVenda T on T.idTipoVenda = P.idTipoVenda"
        " where P.idPromocao = :promocao order by T.nmTipoVenda");
    pgFiliais = PaginaDetalhePromocao::Nova(pgcDados, QStringLiteral("Filiais"), QStringLiteral("Filiais"),
                                            QStringLiteral("Filiais"));
    pgFiliais.sqlLista = QStringLiteral(
        "select P.idPromocaoFilial, trim(F.nmFilial) as nmFilial"
        "  from comPromocaoVendaCarenciaValorAdesaoFilial P join tbgFilial F on F.idFilial = P.idFilial"
        " where P.idPromocao = :promocao order by F.nmFilial");
    pgServicos = PaginaDetalhePromocao::Nova(pgcDados, QStringLiteral("Servicos"), QStringLiteral("Serviços"),
                                             QStringLiteral("Serviços"), {QStringLiteral("Serviço"), QStringLiteral("Valor")},
                                             {400, 100});
    // A service with no price is listed with zero instead of an empty cell. The price is read from
    // the service itself, so the list follows later changes to it.
    pgServicos.sqlLista = QStringLiteral(
        "select P.idPromocaoServico, trim(S.dsServico) as dsServico,"
        "       to_char(coalesce(S.vlServico, 0), 'FM999G999G990D00') as vlServico"
        "  from comPromocaoVendaCarenciaValorAdesaoServico P join cntServico S on S.idServico = P.idServico"
        " where P.idPromocao = :promocao order by S.dsServico");
    pgCargos = PaginaDetalhePromocao::Nova(pgcDados, QStringLiteral("Cargos"), QStringLiteral("Cargos"),
                                           QStringLiteral("Cargos"), {QStringLiteral("Cargo")}, {500});
    pgCargos.sqlLista = QStringLiteral(
        "select P.idPromocaoCargo, trim(C.nmUsual) as nmCargo"
        "  from comPromocaoVendaCarenciaValorAdesaoCargo P join dbFolha.folCargo C on C.idCargo = P.idCargo"
        " where P.idPromocao = :promocao order by C.nmUsual");
    pgPercentuais = PaginaDetalhePromocao::Nova(
        pgcDados, QStringLiteral("PercentuaisCarencia"), QStringLiteral("Percentuais"),
        QStringLiteral("Percentuais da Carência (Tipo de OS)"),
        {QStringLiteral("Qt. Dias Carência De"), QStringLiteral("Qt. Dias Carência Ate"), QStringLiteral("Tipo de OS")},
        {130, 130, 300}, false);
    // The day limits are cast to text for display, but the sort uses the numeric columns, so 5
    // comes before 10. The key settles the order of ranges with the same start.
    pgPercentuais.sqlLista = QStringLiteral(
        "select P.idPercentual, P.qtDiasCarenciaDe::text, P.qtDiasCarenciaAte::text, trim(T.nmTipoOS) as nmTipoOS"
        "  from comPercentualCarenciaPromocao P join funTipoOS T on T.idTipoOS = P.idTipoOS"
        " where P.idPromocao = :promocao order by P.qtDiasCarenciaDe, P.idPercentual");

    // A detail list is loaded when its tab is opened, with the promotion current at that moment.
    // The main tab matches none of the pages, so returning to it runs no detail query.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        QWidget *w = pgcDados->widget(i);
        for (const PaginaDetalhePromocao *p : {&pgTiposVenda, &pgFiliais, &pgServicos, &pgCargos, &pgPercentuais})
            if (w == p->pagina)
                p->Carrega(ChaveID);
    });
    // toggled fires on changes made by code as well as by the user, but not when the value stays
    // the same. That is why the constructor, SetFields and tbtIncluiClick also call the slot
    // directly.
    connect(chkCarenciaReduzida, &QCheckBox::toggled, this, &TfrmCadPromocaoCarencia::chkCarenciaReduzidaClick);
    connect(pgTiposVenda.btnAdicionar, &QPushButton::clicked, this, &TfrmCadPromocaoCarencia::btnAdicionarTipoVendaClick);
    connect(pgFiliais.btnAdicionar, &QPushButton::clicked, this, &TfrmCadPromocaoCarencia::btnAddFilialClick);
    connect(pgServicos.btnAdicionar, &QPushButton::clicked, this, &TfrmCadPromocaoCarencia::btnAdicionarServicoClick);
    connect(pgCargos.btnAdicionar, &QPushButton::clicked, this, &TfrmCadPromocaoCarencia::btnAdicionarCargoClick);
    connect(pgPercentuais.btnAdicionar, &QPushButton::clicked, this, &TfrmCadPromocaoCarencia::btnAdicionarPercentualClick);
    // The two empty texts make this removal silent: nothing is said when no row is checked, and
    // checked rows go without a question. Branches behave the same way, whereas services, job
    // titles and percentages give both texts.
    connect(pgTiposVenda.btnRemover, &QPushButton::clicked, this, [this] {
        Remove(pgTiposVenda, QStringLiteral("SPDcomPromocaoVendaCarenciaValorAdesaoTipoVenda"),
               QStringLiteral("idPromocaoTipoVenda"), QString(), QString());
    });
    connect(pgFiliais.btnRemover, &QPushButton::clicked, this, [this] {
        Remove(pgFiliais, QStringLiteral("SPDcomPromocaoVendaCarenciaValorAdesaoFilial"), QStringLiteral("idPromocaoFilial"),
               QString(), QString());
    });
    connect(pgServicos.btnRemover, &QPushButton::clicked, this, [this] {
        Remove(pgServicos, QStringLiteral("SPDcomPromocaoVendaCarenciaValorAdesaoServico"), QStringLiteral("idPromocaoServico"),
               QStringLiteral("Marque na lista os Serviços a serem removidos."),
               QStringLiteral("Deseja realmente remover os Serviços selecionados?"));
    });
    connect(pgCargos.btnRemover, &QPushButton::clicked, this, [this] {
        Remove(pgCargos, QStringLiteral("SPDcomPromocaoVendaCarenciaValorAdesaoCargo"), QStringLiteral("idPromocaoCargo"),
               QStringLiteral("Marque na lista os Cargos a serem removidos."),
               QStringLiteral("Deseja realmente remover os Cargos selecionados?"));
    });
    connect(pgPercentuais.btnRemover, &QPushButton::clicked, this, [this] {
        Remove(pgPercentuais, QStringLiteral("SPDcomPercentualCarenciaPromocao"), QStringLiteral("idPercentual"),
               QStringLiteral("Marque na lista os itens a serem removidos."),
               QStringLiteral("Deseja realmente remover os itens marcados?"));
    });
    // The checkbox has not emitted any change yet, so the initial visibility of the days field has
    // to be set by hand.
    chkCarenciaReduzidaClick();
}

// Adds no parameter, since the filter depends on the checkbox alone.
QString TfrmCadPromocaoCarencia::FiltroFixo(QVariantMap &)
{
    return promocaotela::FiltroAtivas(chkSomenteAtivas);
}

// Item 1 is the start date, handled by the helper shared with the promotion screens. Any other
// item searches the name.
QString TfrmCadPromocaoCarencia::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    if (item == 1)
        return promocaotela::CondicaoDataInicio(texto, params);
    // The text is bound and the wildcards are joined in the SQL, so a quote in the text can't
    // break the statement. "natal" finds "Promoção de Natal", because ilike ignores case, and an
    // empty text matches any name that is not null.
    params.insert(QStringLiteral("texto"), texto);
    return QStringLiteral("P.nmPromocao ilike '%' || :texto || '%'");
}

// The days field keeps its number while hidden. Sending a typed null when the box is unchecked
// stops that leftover from being stored: with 30 typed and the box then cleared, the column
// receives null and not 30.
QVariant TfrmCadPromocaoCarencia::ValorDoCampo(const CampoCadastro &c) const
{
    if (c.coluna == QLatin1String("nnQtdDias"))
        return chkCarenciaReduzida->isChecked() ? QVariant(edtQtdDias->Valor()) : QVariant(QMetaType(QMetaType::Int));
    return TfrmCad_SPMestreDetalhe::ValorDoCampo(c);
}

// The base class must load the record first, because the visibility follows the checkbox it fills.
// Two records in a row with the same mark emit no toggled signal, hence the direct call.
void TfrmCadPromocaoCarencia::SetFields()
{
    TfrmCad_SPMestreDetalhe::SetFields();
    chkCarenciaReduzidaClick();
}

// The label is hidden together with its field, or it would stay alone on the form. The test covers
// a layout that returns no label for the field.
void TfrmCadPromocaoCarencia::chkCarenciaReduzidaClick()
{
    const bool v = chkCarenciaReduzida->isChecked();
    edtQtdDias->setVisible(v);
    if (QWidget *l = FormularioDados()->labelForField(edtQtdDias))
        l->setVisible(v);
}

// The reset comes after the base class has started the new record, so a mark left by the previous
// promotion doesn't carry over. If the box was already clear, setChecked emits nothing, and the
// direct call still hides the field.
void TfrmCadPromocaoCarencia::tbtIncluiClick()
{
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    chkCarenciaReduzida->setChecked(false);
    chkCarenciaReduzidaClick();
}

// Copies the screen into a plain structure so that the rules can be checked apart from the
// widgets. The dates go as typed text, leaving their parsing to the validation.
void TfrmCadPromocaoCarencia::tbtGravaClick()
{
    promocoes::PromocaoCarencia p;
    p.nmPromocao = edtNome->text();
    p.dtInicio = edtInicio->text();
    p.dtFinal = edtFim->text();
    p.flZeraCarencia = chkZeraCarencia->isChecked();
    p.flZeraAdesao = chkZeraAdesao->isChecked();
    p.flObrigatoria = chkObrigatoria->isChecked();
    p.flCarenciaReduzida = chkCarenciaReduzida->isChecked();
    // The number goes in even when the field is hidden; flCarenciaReduzida goes along with it so
    // that the rule can tell whether it counts.
    p.nnQtdDias = edtQtdDias->Valor();
    // A true result means the promotion was refused and the user has been told, so the base class
    // is not called and the edit stays open.
    if (promocaotela::MostraRecusa(this, promocoes::ValidaPromocaoCarencia(p)))
        return;
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

// Makes one procedure call per key inside a single action. With keys 3 and 7, the same procedure
// is called twice for the same promotion, with only the item's parameter changing. An empty list
// adds no call, and the page is still reloaded.
void TfrmCadPromocaoCarencia::Adiciona(const PaginaDetalhePromocao &p, const QString &proc, const QString &item,
                                       const QString &saida, const QList<int> &chaves)
{
    // Read once so that the inserts and the reload refer to the same promotion.
    const int promocao = ChaveID;
    ExecutaAcaoDetalhe([&](TAcao &a) {
        // The output parameters are passed with no value and their results are not read here; the
        // new link keys reach the screen through the reload.
        for (int chave : chaves)
            a.proc(proc, {{QStringLiteral("idPromocao"), promocao},
                          {item, chave},
                          {saida, QVariant(), db::ParamDir::Out},
                          {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    p.Carrega(promocao);
}

// Works on link row keys, so the promotion's key is not needed by the procedure, just by the
// reload. The checks run from cheapest to final: nothing marked, then the question, then the
// deletion.
void TfrmCadPromocaoCarencia::Remove(const PaginaDetalhePromocao &p, const QString &proc, const QString &chave,
                                     const QString &nenhum, const QString &pergunta)
{
    const QList<int> marcados = p.Marcados();
    if (marcados.isEmpty()) {
        if (!nenhum.isEmpty())
            Local->MSG_OK(nenhum);
        return;
    }
    // An empty question short-circuits the test and the removal goes ahead. Any answer other than
    // yes leaves the rows as they are.
    if (!pergunta.isEmpty() && Local->MSG_SIM_NAO(pergunta) != mrYes)
        return;
    // The marked keys were copied before the question, so the rows deleted are those that were
    // checked when the button was pressed.
    ExecutaAcaoDetalhe([&](TAcao &a) {
        for (int k : marcados)
            a.proc(proc, {{chave, k}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    p.Carrega(ChaveID);
}

// Offers the active pre-contract sale types that this promotion does not have yet. The promotion
// test sits in the join's "on" and not in the "where": a type linked to another promotion finds no
// match, comes out with P null and is still offered. In the "where", the same test would discard
// those unmatched types and leave the list empty.
void TfrmCadPromocaoCarencia::btnAdicionarTipoVendaClick()
{
    TfrmMontaCheckBox dlg(this);
    dlg.lblTitulo->setText(QStringLiteral("SELECIONE OS TIPO DE VENDA"));
    db::Query q;
    q.setSQL(QStringLiteral(
        "select T.idTipoVenda, trim(T.nmTipoVenda) as nmTipoVenda from comTipoVenda T"
        "  left join comPromocaoVendaCarenciaValorAdesaoTipoVenda P on P.idTipoVenda = T.idTipoVenda and P.idPromocao = :promocao"
        " where T.flPreContrato and not T.flDesativado and P.idTipoVenda is null order by T.nmTipoVenda"));
    q.bind(QStringLiteral("promocao"), ChaveID);
    ui::MontaClb(QStringLiteral("idTipoVenda"), QStringLiteral("nmTipoVenda"), dlg.clbLista, &q, true, true);
    // Closing the picker in any other way writes nothing and skips the reload.
    if (dlg.exec() != mrOk)
        return;
    Adiciona(pgTiposVenda, QStringLiteral("SPIcomPromocaoVendaCarenciaValorAdesaoTipoVenda"), QStringLiteral("idTipoVenda"),
             QStringLiteral("idPromocaoTipoVenda"), ui::MarcadosClb(dlg.clbLista));
}

// The shared picker fills the list through the pointer and returns false when the choice is
// abandoned. Its query leaves out disabled branches and those already linked to this promotion.
void TfrmCadPromocaoCarencia::btnAddFilialClick()
{
    QList<int> filiais;
    if (!promocaotela::EscolheFiliais(
        this,
        QStringLiteral(
            "select F.idFilial, trim(F.nmFilial) as nmFilial from tbgFilial F"
            "  left join comPromocaoVendaCarenciaValorAdesaoFilial P on P.idFilial = F.idFilial and P.idPromocao = :promocao"
            " where F.idRamoDeAtividade = 1 and not F.flDesativada and P.idFilial is null order by F.nmFilial"),
        ChaveID, &filiais))
        return;
    Adiciona(pgFiliais, QStringLiteral("SPIcomPromocaoVendaCarenciaValorAdesaoFilial"), QStringLiteral("idFilial"),
             QStringLiteral("idPromocaoFilial"), filiais);
}

// The "not exists" leaves out services already linked, so a service can't be picked twice through
// this list. The columns after the key follow the order of the headers, description and then
// price.
void TfrmCadPromocaoCarencia::btnAdicionarServicoClick()
{
    QList<QPair<QString, int>> escolhidos;
    if (!Local->EscolherItensDoListView(
            QStringLiteral("Serviços"), QStringLiteral("Selecione os serviços para incluir"),
            {QStringLiteral("Serviço"), QStringLiteral("Valor")}, {400, 100},
            QStringLiteral("select S.idServico, trim(S.dsServico) as dsServico,"
                           "       to_char(coalesce(S.vlServico, 0), 'FM999G999G990D00') as vlServico"
                           "  from cntServico S where S.flAtivo and S.flQuorvane"
                           "   and not exists (select 1 from comPromocaoVendaCarenciaValorAdesaoServico P"
                           "                    where P.idServico = S.idServico and P.idPromocao = :promocao)"
                           " order by S.dsServico"),
            escolhidos, true, {{QStringLiteral("promocao"), ChaveID}}))
        return;
    // Each chosen pair carries a text and the key; the procedure needs the key alone. as_const
    // keeps the loop from detaching the Qt list.
    QList<int> chaves;
    for (const auto &e : std::as_const(escolhidos))
        chaves << e.second;
    Adiciona(pgServicos, QStringLiteral("SPIcomPromocaoVendaCarenciaValorAdesaoServico"), QStringLiteral("idServico"),
             QStringLiteral("idPromocaoServico"), chaves);
}

// Follows the same path as the services, with a single text column. The query has no test for
// active job titles, so any one not yet linked is offered.
void TfrmCadPromocaoCarencia::btnAdicionarCargoClick()
{
    QList<QPair<QString, int>> escolhidos;
    if (!Local->EscolherItensDoListView(
            QStringLiteral("Cargos"), QStringLiteral("Selecione os cargos para incluir"), {QStringLiteral("Cargo")}, {400},
            QStringLiteral("select C.idCargo, trim(C.nmUsual) as nmCargo from dbFolha.folCargo C"
                           " where not exists (select 1 from comPromocaoVendaCarenciaValorAdesaoCargo P"
                           "                    where P.idCargo = C.idCargo and P.idPromocao = :promocao)"
                           " order by C.nmUsual"),
            escolhidos, true, {{QStringLiteral("promocao"), ChaveID}}))
        return;
    QList<int> chaves;
    for (const auto &e : std::as_const(escolhidos))
        chaves << e.second;
    Adiciona(pgCargos, QStringLiteral("SPIcomPromocaoVendaCarenciaValorAdesaoCargo"), QStringLiteral("idCargo"),
             QStringLiteral("idPromocaoCargo"), chaves);
}

// Doesn't go through Adiciona, because a range has three values of its own instead of a key chosen
// from a list. A single procedure call records the two day limits and the service-order type.
void TfrmCadPromocaoCarencia::btnAdicionarPercentualClick()
{
    TfrmEditaPercentuaisDaCarencia dlg(this);
    if (dlg.exec() != mrOk)
        return;
    const int promocao = ChaveID;
    // The values are read from the dialog after it closes, which works because it is a local
    // object that lives until the end of the method.
    ExecutaAcaoDetalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPIcomPercentualCarenciaPromocao"),
               {{QStringLiteral("idPromocao"), promocao},
                {QStringLiteral("qtDiasCarenciaDe"), dlg.QtDiasDe()},
                {QStringLiteral("qtDiasCarenciaAte"), dlg.QtDiasAte()},
                {QStringLiteral("idTipoOS"), dlg.IdTipoOS()},
                {QStringLiteral("idPercentual"), QVariant(), db::ParamDir::Out},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    // The reload puts the new range in its place by starting day.
    pgPercentuais.Carrega(promocao);
}
