/*
 * Maintains the rejections of one request: lists them in the base class's grid, edits or deletes
 * an existing one, and adds new ones through a separate dialog. MontaQry builds the query for the
 * screen's current operation and SetFields copies the row found into the fields. Changes are
 * handed to atendimento::TRejeicoes on the connection from ConexaoDaGravacao. AbreRejeicoes fills
 * idSolicitacao, flSolicitacao and cdContrato before showing the window, because the query and the
 * writes use them.
 */
#include "backoffice/cpd/frmCadRejeicoes.h"

#include "backoffice/atendimento/Rejeicoes.h"
#include "backoffice/cpd/frmCadastraRejeicaoCPD.h"
#include "core/Local.h"
#include "core/db/SqlText.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// A Null date gives an empty text; otherwise the result looks like 05-03-2024 14:30.
QString TextoDataHora(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm"));
}

} // namespace

TfrmCadRejeicoes::TfrmCadRejeicoes(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadRejeicoes"));
    setWindowTitle(QStringLiteral("Cadastro de Rejeições"));
    BaseExecutaProcs = false;   // the writes go through atendimento::TRejeicoes
    DefineTabela(QStringLiteral("cpdRejeicao"), QStringLiteral("idRejeicao"));
    // The order matters: MontaQry takes index 0 as the request code and any other index as the
    // description.
    cmbLocalizaPor->addItems({QStringLiteral("Código da Solicitação"), QStringLiteral("Descrição da rejeição")});

    auto *f = new QFormLayout(tbsDados);
    cbbTipoRejeicao = new QComboBox(tbsDados);
    cbbTipoRejeicao->setObjectName(QStringLiteral("cbbTipoRejeicao"));
    mmoDsRejeicao = new QPlainTextEdit(tbsDados);
    mmoDsRejeicao->setObjectName(QStringLiteral("mmoDsRejeicao"));
    chkRetorno = new QCheckBox(QStringLiteral("Permitir Retorno"), tbsDados);
    chkRetorno->setObjectName(QStringLiteral("chkRetorno"));
    chkPermiteAlteracaoVendedor = new QCheckBox(QStringLiteral("Permitir Alterar Representante"), tbsDados);
    chkPermiteAlteracaoVendedor->setObjectName(QStringLiteral("chkPermiteAlteracaoVendedor"));
    chbCorrigida = new QCheckBox(QStringLiteral("Corrigida"), tbsDados);
    chbCorrigida->setObjectName(QStringLiteral("chbCorrigida"));
    edtDtRejeitada = new QLineEdit(tbsDados);
    edtDtRejeitada->setObjectName(QStringLiteral("edtDtRejeitada"));
    // Both date fields are for display: SetFields fills them and SetUpdate sends neither.
    edtDtRejeitada->setReadOnly(true);
    edtDtCorrecao = new QLineEdit(tbsDados);
    edtDtCorrecao->setObjectName(QStringLiteral("edtDtCorrecao"));
    edtDtCorrecao->setReadOnly(true);
    f->addRow(QStringLiteral("Tipo da Rejeição"), cbbTipoRejeicao);
    f->addRow(QStringLiteral("Motivo"), mmoDsRejeicao);
    f->addRow(chkRetorno);
    f->addRow(chkPermiteAlteracaoVendedor);
    f->addRow(chbCorrigida);
    f->addRow(QStringLiteral("Dt. Rejeição"), edtDtRejeitada);
    f->addRow(QStringLiteral("Dt. Correção"), edtDtCorrecao);

    // These names are columns and aliases of the select in MontaQry, so renaming one there means
    // renaming it here.
    AdicionaColunaGrade(QStringLiteral("dtRejeitada"), QStringLiteral("Dt. Rejeição"), 80);
    AdicionaColunaGrade(QStringLiteral("LoginRejeita"), QStringLiteral("Usuário Rejeita"), 80);
    AdicionaColunaGrade(QStringLiteral("Motivo"), QStringLiteral("Motivo"), 200);
    AdicionaColunaGrade(QStringLiteral("dtRetificada"), QStringLiteral("Dt. Correção"), 80);
    AdicionaColunaGrade(QStringLiteral("LoginRetifica"), QStringLiteral("Usuário Correção"), 80);
}

void TfrmCadRejeicoes::FormShow()
{
    TfrmCad_SP::FormShow();
    MontaTipoRejeicao();
}

void TfrmCadRejeicoes::MontaTipoRejeicao()
{
    db::Query q;
    q.setSQL(QStringLiteral("select idTipoRejeicao, dsTipoRejeicao from cpdTipoRejeicao order by dsTipoRejeicao"));
    ui::MontaCbb(QStringLiteral("-- SELECIONE UM TIPO"), QStringLiteral("idTipoRejeicao"), QStringLiteral("dsTipoRejeicao"),
                 cbbTipoRejeicao, &q, true);
}

// Builds one of three queries, all limited to the request in idSolicitacao. Operations i and u, or
// PreencherCampos, narrow it to the single row ChaveID; operation l adds the typed text, if any;
// the remaining case lists the first rows only.
void TfrmCadRejeicoes::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.clearParams();
    QRY.setSQL(QStringLiteral("select R.idRejeicao, R.idSolicitacao, R.dsRejeicao, R.dtRejeitada, R.dtRetificada, R.flRetorno,"
                              " R.flPermiteAlteracaoVendedor, R.idTipoRejeicao, left(R.dsRejeicao, 250)::varchar(250) as \"Motivo\","
                              " U.nmLogin as \"LoginRejeita\", UR.nmLogin as \"LoginRetifica\""
                              " from cpdRejeicao R"
                              " join vwUsuario U on U.idUsuario = R.idUsuarioRejeita"
                              " left join vwUsuario UR on UR.idUsuario = R.idUsuarioRetifica"
                              " where R.idSolicitacao = :solicitacao"));
    QRY.bind(QStringLiteral("solicitacao"), idSolicitacao);
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and R.idRejeicao = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    const QString texto = EdtTextoLocaliza->text();
    if (op == TOperacao::l && !texto.isEmpty()) {
        // The typed text travels as a value: a code that is no number simply finds nothing.
        if (cmbLocalizaPor->currentIndex() == 0) {
            QRY.addSQL(QStringLiteral(" and R.idSolicitacao::text = :texto"));
            QRY.bind(QStringLiteral("texto"), texto.trimmed());
        } else {
            // The wildcard stands only at the end, so the text must match the start of the
            // description: "doc" finds "documento ilegível" but not "falta documento".
            QRY.addSQL(QStringLiteral(" and R.dsRejeicao like :texto || '%'"));
            QRY.bind(QStringLiteral("texto"), db::EscapaLike(texto));
        }
    }
    QRY.addSQL(QStringLiteral(" order by R.idRejeicao"));
    // The cap applies only to the plain listing, which shows the 25 lowest idRejeicao of the
    // request; a search or a single-row load is not cut.
    if (op != TOperacao::l && !(op == TOperacao::i || op == TOperacao::u || PreencherCampos))
        QRY.addSQL(QStringLiteral(" limit 25"));
}

void TfrmCadRejeicoes::SetFields()
{
    // Without a current row the fields and ChaveID keep their previous values.
    if (QRY.isEmpty() || QRY.eof())
        return;
    // SetUpdate, SetDelete and the single-row form of MontaQry work on this key.
    ChaveID = QRY.fieldByName(QStringLiteral("idRejeicao")).asInteger();
    mmoDsRejeicao->setPlainText(QRY.fieldByName(QStringLiteral("dsRejeicao")).asString().trimmed());
    chkRetorno->setChecked(QRY.fieldByName(QStringLiteral("flRetorno")).asBoolean());
    chkPermiteAlteracaoVendedor->setChecked(QRY.fieldByName(QStringLiteral("flPermiteAlteracaoVendedor")).asBoolean());
    // A filled correction date means the rejection is already corrected. The state at load is kept
    // so that SetUpdate can tell a box ticked now from one that was ticked from the start.
    m_corrigidaAoCarregar = !QRY.fieldByName(QStringLiteral("dtRetificada")).isNull();
    chbCorrigida->setChecked(m_corrigidaAoCarregar);
    ui::PosicionaCbb(cbbTipoRejeicao, QRY.fieldByName(QStringLiteral("idTipoRejeicao")).asInteger());
    edtDtRejeitada->setText(TextoDataHora(QRY.value(QStringLiteral("dtRejeitada"))));
    edtDtCorrecao->setText(TextoDataHora(QRY.value(QStringLiteral("dtRetificada"))));
}

void TfrmCadRejeicoes::Foco()
{
    mmoDsRejeicao->setFocus();
    mmoDsRejeicao->selectAll();
}

// Takes the place of the base class's include: the data comes from a dialog of its own, not from
// this screen's fields, and one confirmation can carry several rejection types, since
// TiposEscolhidos fills a list of ids.
void TfrmCadRejeicoes::tbtIncluiClick()
{
    TfrmCadastraRejeicaoCPD dlg(this);
    // Starting values only: return allowed, change of representative not allowed. The user can
    // alter both before confirming.
    dlg.chkRetorno->setChecked(true);
    dlg.chkPermiteRetornoVendedor->setChecked(false);
    // Any result other than 1 leaves without writing.
    if (ExibeModal(&dlg) != 1)
        return;
    atendimento::TNovaRejeicao r;
    r.idSolicitacao = idSolicitacao;
    r.flSolicitacao = flSolicitacao;
    r.cdContrato = cdContrato;
    r.idsTipoRejeicao = dlg.TiposEscolhidos();
    r.dsRejeicao = dlg.mmoDsRejeicao->toPlainText();
    r.flRetorno = dlg.chkRetorno->isChecked();
    r.flPermiteAlteracaoVendedor = dlg.chkPermiteRetornoVendedor->isChecked();
    try {
        atendimento::TRejeicoes(ConexaoDaGravacao(), Local->Sessao()).Registra(r);
    } catch (const std::exception &e) {
        // Nothing of the rejection stays: the screen stays open for another try.
        Local->MSG_OK(QStringLiteral("Erro ao GRavar\r") + QString::fromUtf8(e.what()), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Rejeições Cadastradas com Sucesso"));
    // Success closes this screen with result 2 rather than refreshing the grid.
    Fecha(2);
}

// A rejection with a correction date may no longer be altered, so it is refused before the base
// class starts the alteration. With no open query or no rows there is nothing to check and the
// base class decides.
void TfrmCadRejeicoes::tbtAlteraClick()
{
    if (QRY.active() && !QRY.isEmpty()) {
        // Brings the query to the row marked in the grid; without it the date tested below could
        // belong to another rejection.
        dbg->syncCurrentRow();
        if (!QRY.eof() && !QRY.fieldByName(QStringLiteral("dtRetificada")).isNull()) {
            Local->MSG_OK(QStringLiteral("Esta rejeição esta corrigida e não pode ser alterada."));
            return;
        }
    }
    TfrmCad_SP::tbtAlteraClick();
}

void TfrmCadRejeicoes::tbtGravaClick()
{
    // Index 0 is the prompt and -1 means no selection, so neither is a valid type. The check comes
    // before the base class's save, and the focus goes to the field to be filled.
    if (cbbTipoRejeicao->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione o tipo da rejeição."));
        cbbTipoRejeicao->setFocus();
        return;
    }
    TfrmCad_SP::tbtGravaClick();
}

// Unlike tbtIncluiClick, this catches nothing: an exception from Altera goes on to whoever called.
void TfrmCadRejeicoes::SetUpdate()
{
    atendimento::TAlteracaoRejeicao r;
    r.idRejeicao = ChaveID;
    r.idSolicitacao = idSolicitacao;
    r.idTipoRejeicao = ui::CbbChaveEscolhida(cbbTipoRejeicao);
    r.dsRejeicao = mmoDsRejeicao->toPlainText();
    r.flRetorno = chkRetorno->isChecked();
    r.flPermiteAlteracaoVendedor = chkPermiteAlteracaoVendedor->isChecked();
    // True only when the box was clear at load and is ticked now. A rejection loaded as corrected
    // sends false, so an existing correction is not reported a second time.
    r.flCorrigida = chbCorrigida->isChecked() && !m_corrigidaAoCarregar;
    atendimento::TRejeicoes(ConexaoDaGravacao(), Local->Sessao()).Altera(r);
}

// Deletes by ChaveID alone, so the key must already be that of the rejection to remove.
void TfrmCadRejeicoes::SetDelete()
{
    atendimento::TRejeicoes(ConexaoDaGravacao(), Local->Sessao()).Exclui(ChaveID);
}

namespace cpd {

void AbreRejeicoes(QWidget *pai, int idSolicitacao, bool flSolicitacao, const QString &cdContrato)
{
    auto *f = new TfrmCadRejeicoes(pai);
    // Makes it a window of its own although it has a parent; a plain child widget would be drawn
    // inside pai.
    f->setWindowFlag(Qt::Window);
    f->idSolicitacao = idSolicitacao;
    f->flSolicitacao = flSolicitacao;
    f->cdContrato = cdContrato;
    // Must come after the three assignments above, since MontaQry binds idSolicitacao to find the
    // rows.
    ExibeModal(f);
}

} // namespace cpd
