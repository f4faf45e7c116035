/*
 * Shows the notices and pending matters that follow a login, one modal window after another.
 * ChecagensPrimeiraAtivacao goes through protocols, acceptance pendencies, the usage limit and a
 * missing CPF; ExecutaAvisosPrimeiraAtivacao goes through unread feedbacks and rejected contracts.
 * Several windows are created by class name through Telas and driven by method and property names,
 * so this code needs no header of theirs. Each check first looks for something to show and returns
 * quietly otherwise.
 */
#include "core/AvisosPosLogin.h"
#include "core/Operacoes.h"
#include "core/ui/ExibicaoModal.h"
#include "core/GuardaExpediente.h"
#include "core/Geral.h"
#include "core/db/Consulta.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/frmExibirMensagem.h"
#include "core/frmPendenciaPai.h"

#include <QDialog>
#include <QMap>
#include <memory>

namespace {

// A registered window as a dialog (the class lives in another library).
std::unique_ptr<QDialog> criaDialogo(const QString &classe)
{
    // An unregistered class gives null, which the callers take as nothing to show.
    if (!Telas::existe(classe))
        return nullptr;
    QWidget *w = Telas::cria(classe);
    if (auto *d = qobject_cast<QDialog *>(w))
        return std::unique_ptr<QDialog>(d);
    // A registered widget that is not a dialog has no owner yet, so it is destroyed here; deleting
    // a null w does nothing.
    delete w;
    return nullptr;
}

void mostraProtocolos()
{
    std::unique_ptr<QDialog> frm = criaDialogo(QStringLiteral("TfrmProtocolosConcluidosOuRejeitados"));
    if (!frm)
        return;
    // Stays 0 when the window has no invokable MontaProtocolos returning int, and the window is
    // then not shown.
    int linhas = 0;
    // The direct connection runs the method before this line returns, so linhas is already filled
    // for the test below.
    QMetaObject::invokeMethod(frm.get(), "MontaProtocolos", Qt::DirectConnection, Q_RETURN_ARG(int, linhas));
    if (linhas > 0)
        ExibeModal(frm.get());
}

void pedeCPF(TGeral &contexto)
{
    // Asks only for a real user (a positive id) whose CPF is blank.
    if (!contexto.CPF.trimmed().isEmpty() || contexto.idUsuario <= 0)
        return;
    std::unique_ptr<QDialog> frm = criaDialogo(QStringLiteral("TfrmAtualizaCPF"));
    if (!frm)
        return;
    // The dialog is known here only as a QDialog, so values pass through properties whose names
    // must match those the window uses.
    frm->setProperty("nmPessoa", contexto.Nome);
    frm->setProperty("idPessoa", contexto.idUsuario);
    frm->setProperty("AtualizaFuncionario", true);
    // Only an accepted dialog changes the context; after a cancelled one the CPF stays blank and a
    // later call asks again.
    if (ExibeModal(frm.get()) == QDialog::Accepted)
        contexto.CPF = frm->property("CPF").toString();
}

} // namespace

void VerificaPendenciasDeAceite(const TSessaoUsuario &sessao, const std::function<void()> &encerrar)
{
    db::Query q;
    q.setSQL(QStringLiteral("select idTipoAviso, flApenasNotifica from segUsuarioBloqueioAvisos"
                            " where idUsuario = :idUsuario order by idBloqueio"));
    q.bind(QStringLiteral("idUsuario"), sessao.idUsuario);
    q.open();
    QMap<int, bool> apenasNotifica;   // the last row of a kind counts
    // Rows come in idBloqueio order and overwrite each other: kind 3 with true and later with
    // false ends as false.
    for (q.first(); !q.eof(); q.next())
        apenasNotifica[q.fieldByName(QStringLiteral("idTipoAviso")).asInteger()] =
            q.fieldByName(QStringLiteral("flApenasNotifica")).asBoolean();
    // The windows follow the order of TiposDePendencia, not that of the rows; a kind found only in
    // the table is ignored.
    for (int tipo : TiposDePendencia()) {
        if (!apenasNotifica.contains(tipo))
            continue;
        std::unique_ptr<TfrmPendenciaPai> frm(CriaJanelaPendencia(tipo));
        frm->flApenasNotifica = apenasNotifica.value(tipo);
        // An empty encerrar leaves the window's own Encerrar as it was built.
        if (encerrar)
            frm->Encerrar = encerrar;
        frm->VerificaPendencias();
    }
}

// The pendency windows receive the guard's own Encerrar, so it must be set before this call. The
// CPF is asked for last, after the usage limit has been applied.
void ChecagensPrimeiraAtivacao(TGeral &contexto, TGuardaExpediente &guarda)
{
    mostraProtocolos();
    VerificaPendenciasDeAceite(contexto, guarda.Encerrar);
    guarda.AplicaLimiteDeUso(contexto);
    pedeCPF(contexto);
}

void VerificaFeedbacksPendentes(const TSessaoUsuario &sessao)
{
    // Same condition as the notification list: an unread row whose feedback has a subject.
    const QVariant n = db::Volte(QStringLiteral("select count(*) as n from conConveniadoFeedbackDestinatarios D"
                                                " where D.dtLida is null and D.idUsuario = :idUsuario"
                                                "   and exists (select 1 from conConveniadoFeedbackAssunto A"
                                                "                where A.idConveniadofeedback = D.idConveniadofeedback)"),
                                 QStringLiteral("n"), QVariantMap{{QStringLiteral("idUsuario"), sessao.idUsuario}}, 0);
    // The count only decides whether the window opens; it is not passed on.
    if (n.toInt() <= 0)
        return;
    if (std::unique_ptr<QDialog> frm = criaDialogo(QStringLiteral("TfrmListaFeedBack")))
        ExibeModal(frm.get());
}

// Covers the branches visible to the user, not just the user's own sales. A contract counts while
// its request is neither attended nor returned and a rejection is still unrectified; the grouping
// keeps several rejections of one contract down to one block.
QString TextoContratosRejeitados(int idUsuario)
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select V.cdContrato, P.nmPessoa, F.nmFilial, V.dtVenda"
        "  from comVenda V"
        "  join vwPessoa P on P.idPessoa = V.idUsuarioCadastro"
        "  join tbgFilial F on F.idFilial = V.idFilial"
        "  join segVisibilidadeFilial VF on VF.idFilial = F.idFilial"
        "  join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao"
        "  join cpdRejeicao R on R.idSolicitacao = S.idSolicitacao"
        " where VF.idUsuario = :idUsuario and S.dtAtendida is null and S.dtRetorno is null"
        "   and R.dtRetificada is null and not V.flExcluida"
        " group by V.cdContrato, P.nmPessoa, F.nmFilial, V.dtVenda"
        " order by F.nmFilial, V.cdContrato"));
    q.bind(QStringLiteral("idUsuario"), idUsuario);
    q.open();
    QStringList blocos;
    for (q.first(); !q.eof(); q.next())
        blocos << QStringLiteral("Contrato: ") + q.fieldByName(QStringLiteral("cdContrato")).asString().trimmed() +
                      QStringLiteral("\nVendedor: ") + q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed() +
                      QStringLiteral("\nData Venda: ") +
                      q.fieldByName(QStringLiteral("dtVenda")).asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
                      QStringLiteral("\nFilial: ") + q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed() +
                      QStringLiteral("\n");
    // Each block already ends in a newline, so two blank lines separate the contracts. With no
    // rows the result is empty, which the caller reads as no notice.
    return blocos.join(QStringLiteral("\n\n"));
}

void VerificaContratosRejeitados(const TSessaoUsuario &sessao)
{
    // Permissions are looked up by the operation's number written as text.
    if (!sessao.Permissoes.contains(QString::number(op::AvisoContratosRejeitados)))
        return;
    const QString texto = TextoContratosRejeitados(sessao.idUsuario);
    if (texto.isEmpty())
        return;
    TfrmExibirMensagem dlg;
    dlg.ComoCaixaDeTexto(QStringLiteral("Notificação Contratos Rejeitados"), texto);
    ExibeModal(&dlg);
}

void ExecutaAvisosPrimeiraAtivacao(const TSessaoUsuario &sessao, QWidget *principal)
{
    Q_UNUSED(principal);
    // ExibeModal holds the contracts notice back until the feedback window is closed.
    VerificaFeedbacksPendentes(sessao);
    VerificaContratosRejeitados(sessao);
}
