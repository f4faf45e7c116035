/*
 * Builds the record screen for comPromocaoVenda, with the linked branches on a second tab. The
 * constructor describes the select, the edits, the grid and the search items, and the base form
 * calls back through the overridden methods for conditions and field values. Saving passes through
 * tbtGravaClick, which checks the promotion before handing over to the base. The branches tab
 * works on its own: it is read by the current ChaveID when opened, and adding or removing branches
 * runs its own action and then reads the list again.
 */
#include "salesforce/telas/frmCadPromocaoTipoVenda.h"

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

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

QV_REGISTRA_TELA(TfrmCadPromocaoTipoVenda);

TfrmCadPromocaoTipoVenda::TfrmCadPromocaoTipoVenda(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadPromocaoTipoVenda"));
    AplicaMetadados(this);
    pgcDados->setTabText(0, QStringLiteral("Principal"));
    DescreveTabela(QStringLiteral("comPromocaoVenda"), QStringLiteral("idPromocaoVenda"));
    // The formatted columns get names of their own beside P.*, so the edits keep the raw values
    // while the grid shows the texts. The aliases P and T are also used by the ordering and by
    // CondicaoBusca, so renaming one here breaks those. The closing where 1 = 1 lets further
    // conditions be joined with "and".
    SelectDescrito = QStringLiteral(
        "select P.*, trim(T.nmTipoVenda) as nmTipoVenda,"
        "       to_char(P.dtInicio, 'DD/MM/YYYY') as Inicio, to_char(P.dtFinal, 'DD/MM/YYYY') as Final,"
        "       case when P.flVerificaNaoEfetivado then 'Sim' else 'Não' end as ValidaNaoEfetivado,"
        "       case when P.flVerificaQtdPaga then 'Sim' else 'Não' end as ValidaQtdPaga,"
        "       case when P.flTodasAsFiliais then 'Sim' else 'Não' end as TodasFiliais"
        "  from comPromocaoVenda P join comTipoVenda T on T.idTipoVenda = P.idTipoVenda where 1 = 1");
    // Sorts on the date column, not on the formatted Inicio: as text, 01/12/2024 would come before
    // 15/01/2024. The key settles the order of promotions that start on the same day.
    OrdemDescrita = QStringLiteral("P.dtInicio, P.idPromocaoVenda");
    LimiteDescrito = 50;

    edtInicio = CampoData(QStringLiteral("dtInicio"), QStringLiteral("Inicio*"));
    edtFim = CampoData(QStringLiteral("dtFinal"), QStringLiteral("Fim*"));
    // The promotion's own type stays listed (as the first item) only while it is active.
    cbbTipoVenda = CampoLista(QStringLiteral("idTipoVenda"), QStringLiteral("Tipo de Venda*"),
                              QStringLiteral("select idTipoVenda as chave, trim(nmTipoVenda) as texto from comTipoVenda"
                                             " where flPreContrato and not flDesativado order by nmTipoVenda"),
                              QStringLiteral("-- SELECIONE UM TIPO DE VENDA"));
    chkTodasFiliais = CampoMarca(QStringLiteral("flTodasAsFiliais"), QStringLiteral("Promoção Liberada Para Todas as Filiais"));
    // The two limits under their own heading.
    auto *contagem = new QLabel(QStringLiteral("Contagem de Faturas"), PaginaDosCampos());
    contagem->setObjectName(QStringLiteral("lblContagemDeFaturas"));
    QFont negrito = contagem->font();
    negrito.setBold(true);
    contagem->setFont(negrito);
    FormularioDados()->addRow(contagem);
    edtQtdMinima = CampoNumero(QStringLiteral("QtdFaturaMinima"), QStringLiteral("Qtd. Mínima*"));
    edtQtdMaxima = CampoNumero(QStringLiteral("QtdFaturaMaxima"), QStringLiteral("Qtd. Máxima*"));
    chkVerificaNaoEfetivado = CampoMarca(QStringLiteral("flVerificaNaoEfetivado"), QStringLiteral("Verifica Contrato Não Efetivado"));
    edtQtdMinimaNaoEfetivado = CampoNumero(QStringLiteral("QtdFaturaMinimaNaoEfetivado"), QStringLiteral("Qtd. Mínima"));
    chkVerificaFaturaPaga = CampoMarca(QStringLiteral("flVerificaQtdPaga"), QStringLiteral("Verifica Contagem de Faturas Pagas"));
    edtQtdMinimaPaga = CampoNumero(QStringLiteral("QtdFaturaMinimaPaga"), QStringLiteral("Qtd. Mínima"));

    // The positions matter: index 1 means start date both in the mask handler below and in
    // CondicaoBusca, so a new item must not be put before it.
    cmbLocalizaPor->addItems({QStringLiteral("Tipo Venda"), QStringLiteral("dt. Inicio")});
    cmbLocalizaPor->setCurrentIndex(0);
    chkSomenteAtivas = promocaotela::CriaSomenteAtivas(PNL);
    AdicionaColunaGrade(QStringLiteral("nmTipoVenda"), QStringLiteral("Tipo Venda"), 135);
    AdicionaColunaGrade(QStringLiteral("Inicio"), QStringLiteral("Inicio"), 80);
    AdicionaColunaGrade(QStringLiteral("Final"), QStringLiteral("Final"), 80);
    AdicionaColunaGrade(QStringLiteral("QtdFaturaMinima"), QStringLiteral("Qtd. Minima"), 70);
    AdicionaColunaGrade(QStringLiteral("QtdFaturaMaxima"), QStringLiteral("Qtd. Máxima"), 70);
    AdicionaColunaGrade(QStringLiteral("ValidaNaoEfetivado"), QStringLiteral("Valida Não Efetivado"), 105);
    AdicionaColunaGrade(QStringLiteral("ValidaQtdPaga"), QStringLiteral("Valida Qtd. Paga"), 105);
    AdicionaColunaGrade(QStringLiteral("TodasFiliais"), QStringLiteral("Todas Filiais"), 60);
    // A date needs the digit mask, while a sale type name needs it removed, or letters could not
    // be typed.
    connect(cmbLocalizaPor, &QComboBox::currentIndexChanged, this, [this](int i) {
        EdtTextoLocaliza->setInputMask(i == 1 ? QStringLiteral("99/99/9999;_") : QString());
    });

    pgFiliais = PaginaDetalhePromocao::Nova(pgcDados, QStringLiteral("Filiais"), QStringLiteral("Filiais"),
                                            QStringLiteral("Filiais"));
    // The key selected is that of the link row, not of the branch, because btnRemoverFilialClick
    // passes the marked keys to the delete procedure as idPromocaoVendaFilial.
    pgFiliais.sqlLista = QStringLiteral(
        "select P.idPromocaoVendaFilial, trim(F.nmFilial) as nmFilial"
        "  from comPromocaoVendaFilial P join tbgFilial F on F.idFilial = P.idFilial"
        " where P.idPromocaoVenda = :promocao order by F.nmFilial");
    // Reads the branches at each switch to the tab, so the list belongs to the record that is
    // current at that moment.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcDados->widget(i) == pgFiliais.pagina)
            pgFiliais.Carrega(ChaveID);
    });
    connect(pgFiliais.btnAdicionar, &QPushButton::clicked, this, &TfrmCadPromocaoTipoVenda::btnAddFilialClick);
    connect(pgFiliais.btnRemover, &QPushButton::clicked, this, &TfrmCadPromocaoTipoVenda::btnRemoverFilialClick);
    connect(chkVerificaNaoEfetivado, &QCheckBox::toggled, this, [this] { AjustaDependentes(); });
    connect(chkVerificaFaturaPaga, &QCheckBox::toggled, this, [this] { AjustaDependentes(); });
    // The toggled signal fires only on a change, so the starting state has to be set by hand.
    AjustaDependentes();
}

// Runs at construction, on either box's toggle and after SetFields, so the edits follow the boxes
// however these were changed. It governs typing only; what goes to the database for an unchecked
// box is decided in ValorDoCampo.
void TfrmCadPromocaoTipoVenda::AjustaDependentes()
{
    // Each minimum is typed only while its box is checked.
    edtQtdMinimaNaoEfetivado->setReadOnly(!chkVerificaNaoEfetivado->isChecked());
    edtQtdMinimaNaoEfetivado->setEnabled(chkVerificaNaoEfetivado->isChecked());
    edtQtdMinimaPaga->setEnabled(chkVerificaFaturaPaga->isChecked());
}

// The condition depends on the check box alone, so no parameter is added to the map.
QString TfrmCadPromocaoTipoVenda::FiltroFixo(QVariantMap &)
{
    return promocaotela::FiltroAtivas(chkSomenteAtivas);
}

// Item 1 searches by start date and any other item by part of the sale type name, ignoring case:
// "pos" becomes ilike '%pos%'. The text travels as a bound parameter, so a quote in it cannot end
// the SQL string.
QString TfrmCadPromocaoTipoVenda::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    if (item == 1)
        return promocaotela::CondicaoDataInicio(texto, params);
    params.insert(QStringLiteral("texto"), texto);
    return QStringLiteral("T.nmTipoVenda ilike '%' || :texto || '%'");
}

// Replaces the value of the two dependent minimums by 0 while their box is unchecked. If 3 is
// typed and the box is then cleared, the edit still holds 3 but 0 is returned, so a leftover
// number does not count. The other columns take the base's value.
QVariant TfrmCadPromocaoTipoVenda::ValorDoCampo(const CampoCadastro &c) const
{
    if (c.coluna == QLatin1String("QtdFaturaMinimaPaga"))
        return chkVerificaFaturaPaga->isChecked() ? edtQtdMinimaPaga->Valor() : 0;
    if (c.coluna == QLatin1String("QtdFaturaMinimaNaoEfetivado"))
        return chkVerificaNaoEfetivado->isChecked() ? edtQtdMinimaNaoEfetivado->Valor() : 0;
    return TfrmCad_SPMestreDetalhe::ValorDoCampo(c);
}

void TfrmCadPromocaoTipoVenda::SetFields()
{
    TfrmCad_SPMestreDetalhe::SetFields();
    // Needed even with the toggled connections: when two records have the same box state, moving
    // between them emits no signal.
    AjustaDependentes();
}

// Checks the period, the sale type and the two invoice limits as they stand on the screen. A
// refusal is shown and ends the method, so the base's save must stay after the check.
void TfrmCadPromocaoTipoVenda::tbtGravaClick()
{
    promocoes::PromocaoTipoVenda p;
    p.dtInicio = edtInicio->text();
    p.dtFinal = edtFim->text();
    p.idTipoVenda = ui::CbbChaveEscolhida(cbbTipoVenda);
    p.QtdFaturaMinima = edtQtdMinima->Valor();
    p.QtdFaturaMaxima = edtQtdMaxima->Valor();
    if (promocaotela::MostraRecusa(this, promocoes::ValidaPromocaoTipoVenda(p)))
        return;
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

void TfrmCadPromocaoTipoVenda::btnAddFilialClick()
{
    // The key is taken once, so the pick list, the inserts and the final reading all refer to the
    // same promotion.
    const int promocao = ChaveID;
    QList<int> filiais;
    // Offers only active branches not yet linked: with branches 1, 2 and 3 and a link to 2, the
    // list shows 1 and 3. The promotion test must stay in the join; moved to the where clause it
    // would drop the unlinked rows that "P.idFilial is null" looks for. A false result leaves
    // everything unchanged.
    if (!promocaotela::EscolheFiliais(
        this,
        QStringLiteral("select F.idFilial, trim(F.nmFilial) as nmFilial from tbgFilial F"
                       "  left join comPromocaoVendaFilial P on F.idFilial = P.idFilial and P.idPromocaoVenda = :promocao"
                       " where F.idRamoDeAtividade = 1 and not F.flDesativada and P.idFilial is null order by F.nmFilial"),
        promocao, &filiais))
        return;
    // Puts one insert call per chosen branch into a single action, so three branches give three
    // calls. The key of the new link row is an output of the procedure.
    ExecutaAcaoDetalhe([&](TAcao &a) {
        for (int filial : filiais)
            a.proc(QStringLiteral("SPIcomPromocaoVendaFilial"),
                   {{QStringLiteral("idPromocaoVenda"), promocao},
                    {QStringLiteral("idFilial"), filial},
                    {QStringLiteral("idPromocaoVendaFilial"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    pgFiliais.Carrega(promocao);
}

void TfrmCadPromocaoTipoVenda::btnRemoverFilialClick()
{
    // These are link row keys, as selected by pgFiliais.sqlLista. With nothing marked no action is
    // started.
    const QList<int> marcados = pgFiliais.Marcados();
    if (marcados.isEmpty())
        return;
    ExecutaAcaoDetalhe([&](TAcao &a) {
        for (int k : marcados)
            a.proc(QStringLiteral("SPDcomPromocaoVendaFilial"),
                   {{QStringLiteral("idPromocaoVendaFilial"), k}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    pgFiliais.Carrega(ChaveID);
}
