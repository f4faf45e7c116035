/*
 * Edits goals whose scope, value mode and customer kind sit in widgets built by hand, beside the
 * described fields. SetFields carries those three from the current row to the widgets, and
 * Parametros turns them back into ParametrosFixos just before an insert or update. MontaEscopo
 * refills the scope combo to suit rgTipo, so a key can be selected in it only afterwards.
 * AtualizaPorTipo shows or hides rgPorTipo, and that visibility also decides whether flAssociado
 * is saved as null.
 */
#include "salesforce/telas/frmCadMetaAppGerente.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/DataEdt.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/RadioGrupo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

QV_REGISTRA_TELA(TfrmCadMetaAppGerente);

namespace {
// The positions are a contract: MontaEscopo, Parametros and SetFields test 0, 1 and 2 directly.
// The same texts serve as radio options and as the label beside the combo, so reordering them
// changes what is saved.
const QStringList kEscopos{QStringLiteral("Filial"), QStringLiteral("Filial Adm"), QStringLiteral("Geral")};
}

TfrmCadMetaAppGerente::TfrmCadMetaAppGerente(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // The left joins keep general goals, which have neither branch key. The nmFilial column takes
    // the administrative branch name first, then the branch name, then 'GERAL'. Associado has
    // three states, so a null flag shows as blank and not as 'NÃO'. Sorting uses the real
    // M.dtInicio, since the DD/MM/YYYY text would sort by day first.
    Descreve({"appMetaGerente", "idMetaGerente"}, "T.nmTipoMeta, M.dtInicio, F.nmFilial",
             "select M.*, trim(T.nmTipoMeta) as nmTipoMeta, to_char(M.dtInicio, 'DD/MM/YYYY') as \"dt. Inicio\","
             "       to_char(M.dtFinal, 'DD/MM/YYYY') as \"dt. Final\","
             "       case when M.flGeral then 'Geral' when M.flFilial then 'Por Filial' else 'por Filial Adm' end as nmTipoGeral,"
             "       case when not M.flPercentual then 'SIM' else 'NÃO' end as MetaValor,"
             "       coalesce(trim(FA.nmFilialAdministrativa), trim(F.nmFilial), 'GERAL') as nmFilial,"
             "       case M.flAssociado when true then 'SIM' when false then 'NÃO' else '' end as Associado"
             "  from appMetaGerente M"
             "  left join tbgFilial F on F.idFilial = M.idFilial"
             "  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = M.idFilialAdministrativa"
             "  join appTipoMetaGerente T on T.idTipoMeta = M.idTipoMeta where 1 = 1");
    LimiteDescrito = 30;
    cbbTipoMeta = CampoLista(QStringLiteral("idTipoMeta"), QStringLiteral("Tipo De Meta*"),
                             QStringLiteral("select idTipoMeta as chave, nmTipoMeta as texto from appTipoMetaGerente order by idTipoMeta"),
                             QStringLiteral("-- SEM TIPO META"));
    cbbTipoMeta->setObjectName(QStringLiteral("cbbTipoMeta"));
    CampoDescrito(QStringLiteral("idTipoMeta")).obrigatorio = QStringLiteral("O Tipo de Meta é Obrigatório!");
    edtInicio = CampoData(QStringLiteral("dtInicio"), QStringLiteral("Data Inicio*"));
    edtInicio->setObjectName(QStringLiteral("edtInicio"));
    CampoDescrito(QStringLiteral("dtInicio")).obrigatorio = QStringLiteral("A Data Inicial digitada é inválida!");
    edtFim = CampoData(QStringLiteral("dtFinal"), QStringLiteral("Data Fim*"));
    edtFim->setObjectName(QStringLiteral("edtFim"));
    CampoDescrito(QStringLiteral("dtFinal")).obrigatorio = QStringLiteral("A Data Final digitada é inválida!");
    edtMeta = CampoDinheiro(QStringLiteral("vlMeta"), QStringLiteral("Valor"));
    edtMeta->setObjectName(QStringLiteral("edtMeta"));

    QFormLayout *form = FormularioDados();
    rgTipo = new TRadioGrupo(QStringLiteral("Tipo  "), kEscopos, tbsDados);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    rgTipo->setToolTip(QStringLiteral("Se por Filial ou Filial Administrativa deve ser informado ao Lado."));
    rgTipo->setItemIndex(0);
    lblEscopo = new QLabel(kEscopos.first(), tbsDados);
    cbbEscopo = new QComboBox(tbsDados);
    cbbEscopo->setObjectName(QStringLiteral("cbbEscopo"));
    rgMetaPor = new TRadioGrupo(QStringLiteral("Meta Será Por  "), {QStringLiteral("Valor"), QStringLiteral("Percentual")}, tbsDados);
    rgMetaPor->setObjectName(QStringLiteral("rgMetaPor"));
    rgMetaPor->setItemIndex(0);
    rgPorTipo = new TRadioGrupo(QStringLiteral("Por Tipo"), {QStringLiteral("Associado"), QStringLiteral("Particular")}, tbsDados);
    rgPorTipo->setObjectName(QStringLiteral("rgPorTipo"));
    rgPorTipo->setItemIndex(0);
    form->addRow(rgTipo);
    form->addRow(lblEscopo, cbbEscopo);
    form->addRow(rgMetaPor);
    form->addRow(rgPorTipo);
    // The cast gives null when the form has no QLabel for edtMeta, which is why each use of
    // lblMeta is guarded.
    lblMeta = qobject_cast<QLabel *>(form->labelForField(edtMeta));
    connect(rgTipo, &TRadioGrupo::clicado, this, [this] { MontaEscopo(); });
    connect(rgMetaPor, &TRadioGrupo::clicado, this, [this](int i) {
        if (lblMeta)
            lblMeta->setText(i == 1 ? QStringLiteral("Percentual") : QStringLiteral("Valor"));
    });
    // Fires when code changes the index as well as when the user does, so the group follows the
    // type in both cases.
    connect(cbbTipoMeta, &QComboBox::currentIndexChanged, this, [this] { AtualizaPorTipo(); });

    AdicionaBusca(QStringLiteral("Tipo de Meta"), QStringLiteral("T.nmTipoMeta ilike :texto"));
    AdicionaBusca(QStringLiteral("Filial"), QStringLiteral("F.nmFilial ilike :texto"));
    AdicionaBusca(QStringLiteral("Filial Adm"), QStringLiteral("FA.nmFilialAdministrativa ilike :texto"));
    // Each heading and the branch or person it names show whole.
    AdicionaColunaGrade(QStringLiteral("nmTipoMeta"), QStringLiteral("Tipo Meta"), 150);
    AdicionaColunaGrade(QStringLiteral("dt. Inicio"), QStringLiteral("dt. Inicio"), 90);
    AdicionaColunaGrade(QStringLiteral("dt. Final"), QStringLiteral("dt. Final"), 90);
    AdicionaColunaGrade(QStringLiteral("nmTipoGeral"), QStringLiteral("Tipo"), 90);
    AdicionaColunaGrade(QStringLiteral("nmFilial"), QStringLiteral("Informação"), 220);
    AdicionaColunaGrade(QStringLiteral("MetaValor"), QStringLiteral("Por Valor"), 70);
    AdicionaColunaGrade(QStringLiteral("vlMeta"), QStringLiteral("Meta"), 100);
    AdicionaColunaGrade(QStringLiteral("Associado"), QStringLiteral("Associado"), 75);
}

// The constructor leaves the scope combo unfilled and rgPorTipo visible; these calls bring both
// into line with the current choices when the screen opens.
void TfrmCadMetaAppGerente::FormShow()
{
    TfrmCad_SP::FormShow();
    MontaEscopo();
    AtualizaPorTipo();
}

// Refills the combo from the table of the chosen scope, listing only entries that are not
// deactivated. The previous choice is not carried over, so a caller that wants a given key must
// select it after this call.
void TfrmCadMetaAppGerente::MontaEscopo()
{
    // With no option selected the index is negative and is taken as 0, Filial.
    const int escopo = std::max(0, rgTipo->itemIndex());
    lblEscopo->setText(kEscopos.value(escopo));
    // A general goal names no branch: the list stays as it was, moves to its first entry (or to -1
    // when empty) and is disabled.
    if (escopo == 2) {
        cbbEscopo->setCurrentIndex(cbbEscopo->count() > 0 ? 0 : -1);
        cbbEscopo->setEnabled(false);
        return;
    }
    cbbEscopo->setEnabled(true);
    if (escopo == 0)
        ui::MontaCbbNaChave(cbbEscopo,
                            QStringLiteral("select idFilial, trim(nmFilial) as nmFilial from tbgFilial"
                                           " where not flDesativada order by nmFilial"),
                            QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("--SEM FILIAL"), 0);
    else
        ui::MontaCbbNaChave(cbbEscopo,
                            QStringLiteral("select idFilialAdministrativa, trim(nmFilialAdministrativa) as nmFilialAdministrativa"
                                           "  from tbgFilialAdministrativa where not flDesativada order by nmFilialAdministrativa"),
                            QStringLiteral("idFilialAdministrativa"), QStringLiteral("nmFilialAdministrativa"),
                            QStringLiteral("--SEM FILIAL ADM"), 0);
}

// Key 4 is the one type that is split. Hiding the group is more than cosmetic, as Parametros reads
// its visibility.
void TfrmCadMetaAppGerente::AtualizaPorTipo()
{
    rgPorTipo->setVisible(ui::CbbChaveEscolhida(cbbTipoMeta) == 4);
}

// Runs the base insert first, then writes the defaults over the result. The period is the whole
// current month: on 10 February 2024 it runs from 01/02/2024 to 29/02/2024.
void TfrmCadMetaAppGerente::tbtIncluiClick()
{
    TfrmCad_SP::tbtIncluiClick();
    // Uses the server's date, not the workstation's, and asks for it only when the stored one is
    // not valid.
    const QDate hoje = (Local->dtServidor.isValid() ? Local->dtServidor : Local->DataServidor()).date();
    edtInicio->setData(QDate(hoje.year(), hoje.month(), 1));
    edtFim->setData(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    cbbTipoMeta->setCurrentIndex(0);
    rgTipo->setItemIndex(0);
    rgMetaPor->setItemIndex(0);
    MontaEscopo();
    AtualizaPorTipo();
}

void TfrmCadMetaAppGerente::tbtGravaClick()
{
    const TOperacao op = GetOp();
    // Only an insert or update is validated; other operations go straight to the base method.
    if (op == TOperacao::i || op == TOperacao::u) {
        if (!ValidaCampos())
            return;
        const int escopo = rgTipo->itemIndex();
        // cbbEscopo is not a described field, so its own requirement is checked here. Key 0 means
        // that no branch is chosen, and scope 2 needs none.
        if (escopo < 2 && ui::CbbChaveEscolhida(cbbEscopo) == 0) {
            Local->MSG_OK(escopo == 0 ? QStringLiteral("Escolha Uma Filial!") : QStringLiteral("Escolha Uma Filial Adm!"), true);
            cbbEscopo->setFocus();
            return;
        }
    }
    TfrmCad_SP::tbtGravaClick();
}

// Replaces the whole parameter set, so nothing from an earlier save remains. One of the three
// scope flags is true, and only the key column of that scope is filled. Scope 1 with key 7 gives
// flFilialAdm true, idFilialAdministrativa 7 and idFilial null.
void TfrmCadMetaAppGerente::Parametros()
{
    const int escopo = rgTipo->itemIndex();
    const int chave = ui::CbbChaveEscolhida(cbbEscopo);
    ParametrosFixos = {
        {QStringLiteral("flGeral"), escopo == 2},
        {QStringLiteral("flFilial"), escopo == 0},
        {QStringLiteral("flFilialAdm"), escopo == 1},
        {QStringLiteral("flPercentual"), rgMetaPor->itemIndex() == 1},
        {QStringLiteral("flAssociado"), rgPorTipo->isVisibleTo(this) ? QVariant(rgPorTipo->itemIndex() == 0) : QVariant()},
        {QStringLiteral("idFilial"), escopo == 0 && chave > 0 ? QVariant(chave) : QVariant()},
        {QStringLiteral("idFilialAdministrativa"), escopo == 1 && chave > 0 ? QVariant(chave) : QVariant()},
    };
}

void TfrmCadMetaAppGerente::SetInsert()
{
    // Must come before the base insert, so that ParametrosFixos holds the current choices and not
    // those of an earlier save. SetUpdate keeps the same order.
    Parametros();
    TfrmCad_SP::SetInsert();
}

void TfrmCadMetaAppGerente::SetUpdate()
{
    Parametros();
    TfrmCad_SP::SetUpdate();
}

void TfrmCadMetaAppGerente::SetFields()
{
    TfrmCad_SP::SetFields();
    // With no current row the hand-built widgets keep their state.
    if (QRY.isEmpty() || QRY.eof())
        return;
    rgMetaPor->setItemIndex(QRY.fieldByName(QStringLiteral("flPercentual")).asBoolean() ? 1 : 0);
    if (lblMeta)
        lblMeta->setText(rgMetaPor->itemIndex() == 1 ? QStringLiteral("Percentual") : QStringLiteral("Valor"));
    const bool geral = QRY.fieldByName(QStringLiteral("flGeral")).asBoolean();
    const bool adm = QRY.fieldByName(QStringLiteral("flFilialAdm")).asBoolean();
    // General wins over administrative, and a row with neither flag counts as Filial. The index
    // has to be set before MontaEscopo, which reads it to pick the list.
    rgTipo->setItemIndex(geral ? 2 : adm ? 1 : 0);
    MontaEscopo();
    AtualizaPorTipo();
    const db::Field associado = QRY.fieldByName(QStringLiteral("flAssociado"));
    // Null means that the split does not apply, so the group keeps its option instead of falling
    // to Particular.
    if (!associado.isNull())
        rgPorTipo->setItemIndex(associado.asBoolean() ? 0 : 1);
    // Comes after MontaEscopo, whose refill would undo the selection. The key column follows the
    // same flag that chose the list.
    if (!geral)
        ui::PosicionaCbb(cbbEscopo, QRY.fieldByName(adm ? QStringLiteral("idFilialAdministrativa") : QStringLiteral("idFilial")).asInteger());
}
