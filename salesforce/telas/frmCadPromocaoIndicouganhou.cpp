/*
 * Edits a promotion with its dates, percentage and quantity, plus three detail tabs of linked
 * records. The three tabs share one shape, a link table with the key idRegistro, so one pair of
 * methods adds and removes for them all and the button handlers supply just the texts, queries and
 * procedure names. Saving the main record goes through validation and then the base class, while a
 * detail change is written at once and followed by a reload. The detail queries and inserts take
 * the promotion from ChaveID.
 */
#include "salesforce/telas/frmCadPromocaoIndicouganhou.h"

#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/frmMontaCheckBox.h"
#include "core/ui/DataEdt.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "salesforce/promocoes/RegrasPromocao.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

QV_REGISTRA_TELA(TfrmCadPromocaoIndicouganhou);

TfrmCadPromocaoIndicouganhou::TfrmCadPromocaoIndicouganhou(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadPromocaoIndicouganhou"));
    AplicaMetadados(this);
    pgcDados->setTabText(0, QStringLiteral("Dados"));
    DescreveTabela(QStringLiteral("comPromocaoIndicouGanhou"), QStringLiteral("idPromocaoGanhou"));
    // P.* supplies the edit fields and two of the grid columns; the formatted aliases Inicio and
    // Final supply the date columns.
    SelectDescrito = QStringLiteral(
        "select P.*, to_char(P.dtInicio, 'DD/MM/YYYY') as Inicio, to_char(P.dtFinal, 'DD/MM/YYYY') as Final"
        "  from comPromocaoIndicouGanhou P where 1 = 1");
    OrdemDescrita = QStringLiteral("P.dtInicio, P.idPromocaoGanhou");
    LimiteDescrito = 50;

    edtNome = CampoTexto(QStringLiteral("nmPromocao"), QStringLiteral("Nome Promoção"));
    edtNome->setMaxLength(150);
    CampoDescrito(QStringLiteral("nmPromocao")).maiusculas = true;
    edtInicio = CampoData(QStringLiteral("dtInicio"), QStringLiteral("Inicio Vigência"));
    edtFim = CampoData(QStringLiteral("dtFinal"), QStringLiteral("Fim Vigência"));
    edtPercentual = CampoDinheiro(QStringLiteral("vlPorcentagem"), QStringLiteral("Percentual"));
    edtQtd = CampoNumero(QStringLiteral("nnQtd"), QStringLiteral("Qtd. Indicação"));

    // With a single search item, the date mask is set once and never changed, and CondicaoBusca
    // can ignore the item number.
    cmbLocalizaPor->addItems({QStringLiteral("Data inicio")});
    cmbLocalizaPor->setCurrentIndex(0);
    EdtTextoLocaliza->setInputMask(QStringLiteral("99/99/9999;_"));
    AdicionaColunaGrade(QStringLiteral("nmPromocao"), QStringLiteral("Nome Promoção"), 135);
    AdicionaColunaGrade(QStringLiteral("Inicio"), QStringLiteral("Inicio"), 80);
    AdicionaColunaGrade(QStringLiteral("Final"), QStringLiteral("Final"), 80);
    AdicionaColunaGrade(QStringLiteral("nnQtd"), QStringLiteral("Qtd. Permitida"), 70);
    AdicionaColunaGrade(QStringLiteral("vlPorcentagem"), QStringLiteral("Porcentagem"), 70, TFloatColumn);

    pgFilial = PaginaDetalhePromocao::Nova(pgcDados, QStringLiteral("Filial"), QStringLiteral("Filial"), QStringLiteral("Filiais"));
    // The first column is the link row's key, which Marcados hands to Remove; the second is the
    // text shown. The other two pages keep the same order.
    pgFilial.sqlLista = QStringLiteral(
        "select P.idRegistro, trim(F.nmFilial) as nmFilial from comPromocaoIndicouGanhouFilial P"
        "  join tbgFilial F on F.idFilial = P.idFilial where P.idPromocaoGanhou = :promocao order by F.nmFilial");
    pgTipoVenda = PaginaDetalhePromocao::Nova(pgcDados, QStringLiteral("TipoVenda"), QStringLiteral("Tipo Venda"),
                                              QStringLiteral("Tipo Venda"));
    pgTipoVenda.sqlLista = QStringLiteral(
        "select P.idRegistro, trim(F.nmTipoVenda) as nmTipoVenda from comPromocaoIndicouGanhouTipoVenda P"
        "  join comTipoVenda F on F.idTipoVenda = P.idTipoVenda where P.idPromocaoGanhou = :promocao order by F.nmTipoVenda");
    pgStatus = PaginaDetalhePromocao::Nova(pgcDados, QStringLiteral("Status"), QStringLiteral("Status Adimplência"),
                                           QStringLiteral("Status Adimplência"));
    pgStatus.sqlLista = QStringLiteral(
        "select P.idRegistro, trim(F.nmStatusAdimplencia) as nmStatusAdimplencia from comPromocaoIndicouGanhouStatusAdimplencia P"
        "  join comStatusAdimplencia F on F.idStatusAdimplencia = P.idStatusAdimplencia"
        " where P.idPromocaoGanhou = :promocao order by F.nmStatusAdimplencia");
    // Loads a list when its tab is opened, so a tab that is never visited costs no query. The
    // first tab is not in the list and loads nothing here.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        QWidget *w = pgcDados->widget(i);
        for (const PaginaDetalhePromocao *p : {&pgFilial, &pgTipoVenda, &pgStatus})
            if (w == p->pagina)
                p->Carrega(ChaveID);
    });
    // The picker query must name its columns chave and texto and take :promocao, because Adiciona
    // relies on those names. P.idRegistro is null when the left join finds no link with this
    // promotion, so the branches offered are those still to be added.
    connect(pgFilial.btnAdicionar, &QPushButton::clicked, this, [this] {
        Adiciona(pgFilial, QStringLiteral("SELECIONE A FILIAL"),
                 QStringLiteral("select F.idFilial as chave, trim(F.nmFilial) as texto from tbgFilial F"
                                "  left join comPromocaoIndicouGanhouFilial P on P.idFilial = F.idFilial and P.idPromocaoGanhou = :promocao"
                                " where F.idRamoDeAtividade = 1 and not F.flDesativada and P.idRegistro is null order by F.nmFilial"),
                 QStringLiteral("SPIcomPromocaoIndicouGanhouFilial"), QStringLiteral("idFilial"));
    });
    connect(pgTipoVenda.btnAdicionar, &QPushButton::clicked, this, [this] {
        Adiciona(pgTipoVenda, QStringLiteral("SELECIONE O TIPO DE VENDA"),
                 QStringLiteral("select F.idTipoVenda as chave, trim(F.nmTipoVenda) as texto from comTipoVenda F"
                                "  left join comPromocaoIndicouGanhouTipoVenda P on P.idTipoVenda = F.idTipoVenda and P.idPromocaoGanhou = :promocao"
                                " where not F.flDesativado and F.flPreContrato and P.idRegistro is null order by F.nmTipoVenda"),
                 QStringLiteral("SPIcomPromocaoIndicouGanhouTipoVenda"), QStringLiteral("idTipoVenda"));
    });
    // Unlike the two pickers above, this one has no test for disabled records: any status not yet
    // linked to the promotion is offered.
    connect(pgStatus.btnAdicionar, &QPushButton::clicked, this, [this] {
        Adiciona(pgStatus, QStringLiteral("SELECIONE UM STATUS ADIMPLÊNCIA"),
                 QStringLiteral("select F.idStatusAdimplencia as chave, trim(F.nmStatusAdimplencia) as texto from comStatusAdimplencia F"
                                "  left join comPromocaoIndicouGanhouStatusAdimplencia P on P.idStatusAdimplencia = F.idStatusAdimplencia"
                                "       and P.idPromocaoGanhou = :promocao"
                                " where P.idRegistro is null order by F.nmStatusAdimplencia"),
                 QStringLiteral("SPIcomPromocaoIndicouGanhouStatusAdimplencia"), QStringLiteral("idStatusAdimplencia"));
    });
    // The procedure name is enough, since the delete procedures of the three tabs take the same
    // idRegistro parameter.
    connect(pgFilial.btnRemover, &QPushButton::clicked, this,
            [this] { Remove(pgFilial, QStringLiteral("SPDcomPromocaoIndicouGanhouFilial")); });
    connect(pgTipoVenda.btnRemover, &QPushButton::clicked, this,
            [this] { Remove(pgTipoVenda, QStringLiteral("SPDcomPromocaoIndicouGanhouTipoVenda")); });
    connect(pgStatus.btnRemover, &QPushButton::clicked, this,
            [this] { Remove(pgStatus, QStringLiteral("SPDcomPromocaoIndicouGanhouStatusAdimplencia")); });
}

QString TfrmCadPromocaoIndicouganhou::CondicaoBusca(int, const QString &texto, QVariantMap &params)
{
    // A date typed whole is bound; an incomplete one finds nothing.
    const QDate d = promocoes::LeData(texto);
    // The literal false is a complete SQL condition, so the search still runs and returns no rows.
    // No parameter is added, because the condition has no place for one.
    if (!d.isValid())
        return QStringLiteral("false");
    params.insert(QStringLiteral("dtBusca"), d);
    // The cast drops the time of day: a promotion starting on 05/03/2024 at 14:30 is found by
    // 05/03/2024. The match is on that exact day, not from that day on.
    return QStringLiteral("cast(P.dtInicio as date) = :dtBusca");
}

// Validates a copy of the screen's values before the base class saves. The dates go as text, so
// the rules also see one that is incomplete.
void TfrmCadPromocaoIndicouganhou::tbtGravaClick()
{
    promocoes::PromocaoIndicouGanhou p;
    p.nmPromocao = edtNome->text();
    p.dtInicio = edtInicio->text();
    p.dtFinal = edtFim->text();
    p.vlPorcentagem = edtPercentual->Valor();
    p.nnQtd = edtQtd->Valor();
    // The result holds a value when a rule is broken. Its message is shown and the method ends
    // there, leaving the typed values on the screen.
    if (const auto r = promocoes::ValidaPromocaoIndicouGanhou(p)) {
        Local->MSG_OK(r->mensagem);
        return;
    }
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

// Shows a checklist built from the given query and inserts one link row per checked item. For
// items 4 and 9, the procedure is called twice with the same promotion, and both calls belong to
// one action.
void TfrmCadPromocaoIndicouganhou::Adiciona(const PaginaDetalhePromocao &p, const QString &titulo, const QString &sql,
                                            const QString &proc, const QString &item)
{
    // Taken before the dialog opens, so the list offered, the rows written and the reload all
    // refer to the same promotion.
    const int promocao = ChaveID;
    TfrmMontaCheckBox dlg(this);
    dlg.lblTitulo->setText(titulo);
    db::Query q;
    q.setSQL(sql);
    q.bind(QStringLiteral("promocao"), promocao);
    ui::MontaClb(QStringLiteral("chave"), QStringLiteral("texto"), dlg.clbLista, &q, true, true);
    // Cancelling leaves before any write, and the page keeps the list it had.
    if (dlg.exec() != mrOk)
        return;
    // Confirming with nothing checked gives an empty list: no procedure call is added, and the
    // page is simply reloaded.
    const QList<int> chaves = ui::MarcadosClb(dlg.clbLista);
    ExecutaAcaoDetalhe([&](TAcao &a) {
        for (int k : chaves)
            a.proc(proc, {{QStringLiteral("idPromocaoGanhou"), promocao},
                          {item, k},
                          {QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                          {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    // The procedure returns the new idRegistro, but it is not read; the reload brings the keys
    // that a later removal needs.
    p.Carrega(promocao);
}

// Deletes the checked link rows without asking for confirmation, and does nothing when none is
// checked. The linked branch, sale type or status is not named in the call, just the link row's
// key.
void TfrmCadPromocaoIndicouganhou::Remove(const PaginaDetalhePromocao &p, const QString &proc)
{
    const QList<int> marcados = p.Marcados();
    if (marcados.isEmpty())
        return;
    ExecutaAcaoDetalhe([&](TAcao &a) {
        for (int k : marcados)
            a.proc(proc, {{QStringLiteral("idRegistro"), k}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    // Runs after the deletions so that the removed rows leave the list and their keys can't be
    // sent again.
    p.Carrega(ChaveID);
}
