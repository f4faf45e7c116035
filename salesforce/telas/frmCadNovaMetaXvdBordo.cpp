/*
 * Saves one goal value for a period across the ticked job and unit links of a chosen Vevev.
 * FormShow fills the combo, and each change of it reloads the list through CarregaLinks. Salvar
 * gathers the inputs, validates them, asks for confirmation and writes them. The dialog closes
 * with 1 after a successful save and with 2 on cancel.
 */
#include "salesforce/telas/frmCadNovaMetaXvdBordo.h"
#include "salesforce/metas/Metas.h"

#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCadNovaMetaXvdBordo::TfrmCadNovaMetaXvdBordo(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmCadNovaMetaXvdBordo"), QStringLiteral("Cadastro Nova Meta"), QSize(520, 520));
    auto *f = new QFormLayout;
    edtCompetencia = Nomeado<QLineEdit>(this, "edtCompetencia");
    // The mask forces digits but not a valid month, so 13/2024 can be typed. An untouched field
    // reads as "/", not as empty text.
    edtCompetencia->setInputMask(QStringLiteral("99/9999"));
    cbbVevev = Nomeado<QComboBox>(this, "cbbVevev");
    edtValor = Nomeado<TFloatEdt>(this, "edtValor");
    f->addRow(QStringLiteral("Competência*"), edtCompetencia);
    f->addRow(QStringLiteral("Vevev"), cbbVevev);
    f->addRow(QStringLiteral("Valor*"), edtValor);
    v->addLayout(f);
    auto *g = new QGroupBox(QStringLiteral("Cargo / Lotação"), this);
    auto *gv = new QVBoxLayout(g);
    clbCargos = Nomeado<QListWidget>(g, "clbCargos");
    chkMarcarTodos = Nomeado<QCheckBox>(g, "chkMarcarTodos", QStringLiteral("Marcar / Desmarcar Todos"));
    gv->addWidget(clbCargos);
    gv->addWidget(chkMarcarTodos);
    v->addWidget(g, 1);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), 0, &btnSalvar, [this] { Salvar(); }},
                                     {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar,
                                      [this] { Fecha(2); }}}));
    connect(chkMarcarTodos, &QCheckBox::toggled, this, [this](bool marca) { ui::MarcaClb(clbCargos, marca); });
    connect(cbbVevev, &QComboBox::currentIndexChanged, this, [this] { CarregaLinks(); });
}

void TfrmCadNovaMetaXvdBordo::FormShow()
{
    TfrmSimples::FormShow();
    ui::MontaCbbNaChave(cbbVevev, QStringLiteral("select id, nmVevev from xvdVevev order by nmVevev"), QStringLiteral("id"),
                        QStringLiteral("nmVevev"), QStringLiteral("--ESCOLHA UM VEVEV"), 0);
    // Loads the list even if filling the combo did not change its index and so raised no signal.
    CarregaLinks();
}

// Each entry reads "job | unit". A link without a unit makes the joined text null, and coalesce
// turns that into nothing, leaving just the job.
void TfrmCadNovaMetaXvdBordo::CarregaLinks()
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select L.id, trim(C.nmCtps) || coalesce(' | ' || trim(U.dsUnidade), '') as texto"
        "  from xvdCargoVevev L"
        "  join dbFolha.folCargo C on C.idCargo = L.idCargo"
        "  left join dbFolha.folUnidadeFilial U on U.idUnidadeFilial = L.idLotacao"
        " where L.idVevev = :vevev order by texto"));
    q.bind(QStringLiteral("vevev"), ui::CbbChaveEscolhida(cbbVevev));
    q.open();
    ui::MontaClb(QStringLiteral("id"), QStringLiteral("texto"), clbCargos, &q, true, true);
}

void TfrmCadNovaMetaXvdBordo::Salvar()
{
    const metas::NovaMeta m{edtCompetencia->text().trimmed(), util::Dinheiro::deDouble(edtValor->Valor()),
                            ui::CbbChaveEscolhida(cbbVevev), ui::MarcadosClb(clbCargos)};
    // A result here means a refusal. Its campo is looked up as an object name, so the names given
    // to the widgets in the constructor must match those that ValidaNovaMeta returns.
    if (const auto r = metas::ValidaNovaMeta(m)) {
        Local->MSG_OK(r->mensagem);
        if (QWidget *w = findChild<QWidget *>(r->campo))
            w->setFocus();
        return;
    }
    // Asked only after validation passes; answering no leaves the dialog open with its inputs.
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Confirmar os Valores Informados?\rLEMBRETE: Caso tenha Meta definidas já cadastrada "
                                          "pra competência e grupo selecionado, os mesmo terão o valor alterado.")) == mrNo)
        return;
    Local->MSG_Carregando(QStringLiteral("Aguarde..Salvando as Metas...."));
    try {
        metas::GravaMetas(m);
    } catch (const std::exception &) {
        // Both outcomes close the waiting notice before showing a message. After a failure the
        // dialog stays open, so the user can try again without retyping.
        Local->CarregandoFechar();
        Local->MSG_OK(QStringLiteral("Erro Ao Gravar Metas"), true);
        return;
    }
    Local->CarregandoFechar();
    Local->MSG_OK(QStringLiteral("Meta Salvas com Sucesso"));
    Fecha(1);
}
