/*
 * Changes a person's CPF and reports the outcome as a result code plus the text to show. The
 * caller fills idPessoa, idContrato and AtualizaFuncionario before calling Confirma. Both checks
 * come first, so a refused CPF never opens the transaction.
 */
#include "registries/AtualizaCPF.h"
#include "registries/PessoaFisica.h"
#include "core/DM.h"
#include "core/SessaoUsuario.h"
#include "core/db/Consulta.h"
#include "core/util/Validadores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"

TAtualizaCPF::Resposta TAtualizaCPF::Confirma(const QString &cdCPF)
{
    if (!util::ValidaCPF(cdCPF))
        return {Resultado::CPFInvalido, TPessoaFisica::MsgCPFObrigatorio};
    const int funcionarios = db::Volte(QStringLiteral("select count(*) qtd from dbFolha.folFuncionario where cpf = :cpf"),
                                       QStringLiteral("qtd"), QVariantMap{{QStringLiteral("cpf"), cdCPF}}, 0).toInt();
    // In user mode the match is accepted, since the logged user may be an employee.
    if (funcionarios > 0 && !AtualizaFuncionario)
        return {Resultado::CPFDeFuncionario, QStringLiteral("O CPF Informado é de um Funcionário, Informe o CPF Do Cliente!")};

    const Resposta falha{Resultado::Falhou, QStringLiteral("Erro ao atualizar o CPF")};
    try {
        // Declared inside the try, so an exception destroys the transaction uncommitted before the
        // handler returns.
        db::Transaction tr(*db::mainConnection());
        db::StoredProc sp(QStringLiteral("SPUtbgPessoaFisica_cdCPF"));
        sp.addParam(QStringLiteral("@idPessoa"), db::ParamDir::In, idPessoa);
        sp.addParam(QStringLiteral("@cdCPF"), db::ParamDir::In, cdCPF);
        sp.addParam(QStringLiteral("@flAtualizaFuncionario"), db::ParamDir::In, AtualizaFuncionario);
        sp.addParam(QStringLiteral("@Retorno"), db::ParamDir::Out);
        sp.execProc();
        // The event belongs to a contract; the user's own update (no contract) has none to log.
        if (idContrato > 0) {
            // Here @idPessoa is the session's user who made the change, whereas in the call above
            // it is the person whose CPF changes.
            db::StoredProc ev(QStringLiteral("dbo.SPIcntEventoContrato2"));
            ev.addParam(QStringLiteral("@idEventoContrato"), db::ParamDir::Out);
            // Taken from the server, so the clock of the workstation does not affect the event
            // date.
            ev.addParam(QStringLiteral("@dtEvento"), db::ParamDir::In, m_sessao.DataServidor());
            ev.addParam(QStringLiteral("@dsSuma"), db::ParamDir::In,
                        AtualizaFuncionario ? QStringLiteral("ATUALIZAÇÃO DO CPF(TELA LOGIN)")
                                            : QStringLiteral("ATUALIZAÇÃO DO CPF(BAIXA DE FATURA)!"));
            ev.addParam(QStringLiteral("@flAvisar"), db::ParamDir::In, false);
            ev.addParam(QStringLiteral("@idTipoEvento"), db::ParamDir::In, 10);
            ev.addParam(QStringLiteral("@idContrato"), db::ParamDir::In, idContrato);
            ev.addParam(QStringLiteral("@idPessoa"), db::ParamDir::In, m_sessao.idUsuario);
            ev.addParam(QStringLiteral("@idMotivoCancelamento"), db::ParamDir::In);
            ev.addParam(QStringLiteral("@Retorno"), db::ParamDir::Out);
            ev.execProc();
        }
        // Reached only when both calls went through; the @Retorno values are not read, as a
        // refusal arrives as a DbError.
        tr.commit();
    } catch (const db::DbError &) {
        return falha;   // a refusal of either call included: nothing of the update stays
    }
    return {Resultado::Gravado, QStringLiteral("CPF atualizado com sucesso!\rIMPRIMIR BOLETOS E ENTREGAR AO CLIENTE!")};
}
