#include "backoffice/atendimento/TelemedicinaAtendimento.h"

#include "contracts/parceiros/Telemedicina.h"
#include "core/ServicosPrograma.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QSet>
#include <exception>

namespace atendimento {

namespace {

const char *const kSemToken = "Sem token de acesso";

QString falhaDoCliente(const QString &nome)
{
    return QStringLiteral("Erro ao Cadastrar O CLiente: \r") + nome + QStringLiteral("\r na Top MED");
}

// A person not sent for want of a token stays pending like a refused one (the client records those).
void registraPendencia(db::Connection &conexao, int idContrato, const parceiros::BeneficiarioTelemedicina &b,
                       const QString &erro)
{
    try {
        db::executaProc(QStringLiteral("SPIcntIntegracaoPendente"),
                        {{QStringLiteral("dsIntegracao"), QStringLiteral("TELEMEDICINA")},
                         {QStringLiteral("dsOperacao"), QStringLiteral("CADASTRO")},
                         {QStringLiteral("idContrato"), idContrato},
                         {QStringLiteral("idPessoa"), b.idPessoa},
                         {QStringLiteral("idServico"), b.idServico},
                         {QStringLiteral("idSVA"), QVariant()},
                         {QStringLiteral("nrRegistro"), QVariant()},
                         {QStringLiteral("dsErro"), erro},
                         {QStringLiteral("idPendencia"), QVariant(), db::ParamDir::Out},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                        &conexao);
    } catch (const std::exception &) {
        // The failure is in the answer; the attendance stays as it is.
    }
}

} // namespace

TResultadoTelemedicina RegistraTelemedicinaAtendimento(db::Connection &conexao, int idSolicitacao,
                                                       parceiros::TTelemedicina &telemedicina)
{
    TResultadoTelemedicina r;
    std::unique_ptr<db::Query> q;
    try {
        q = db::NovaQuery(QStringLiteral(
            "select A.idServico, A.idPessoa, S.idContrato, P.nmPessoa, P.cdCPF, P.dtNascimento, P.flMasculino,"
            "       P.cdFoneSMS, P.dsEmail,"
            "       exists (select 1 from tbgAssinaturaTopMed T"
            "                where T.idContrato = S.idContrato and T.idPessoa = A.idPessoa"
            "                  and T.idServico = A.idServico and T.dtCancelamento is null) as flCadastrado"
            "  from cpdAditivoDependenteCobrancaIndividual A"
            "  join cpdSolicitacao S on S.idSolicitacao = A.idSolicitacao"
            "  join vwPessoa P on P.idPessoa = A.idPessoa"
            "  join cntServico SV on SV.idServico = A.idServico and SV.flAcessoTeleMedicina"
            " where A.idSolicitacao = :s and S.idContrato is not null"
            " order by P.nmPessoa, A.idPessoa, A.idServico"),
            &conexao, {{QStringLiteral("s"), idSolicitacao}});
    } catch (const std::exception &e) {
        telemedicina.Avisa(QStringLiteral("Erro ao ler os clientes da Top MED da solicitação:\r") + QString::fromUtf8(e.what()), true);
        r.falhas.append({0, 0, QString(), QString::fromUtf8(e.what())});
        return r;
    }
    QString token;
    QSet<QPair<int, int>> vistos;
    for (q->first(); !q->eof(); q->next()) {
        parceiros::BeneficiarioTelemedicina b;
        b.idServico = q->fieldByName(QStringLiteral("idServico")).asInteger();
        b.idPessoa = q->fieldByName(QStringLiteral("idPessoa")).asInteger();
        if (vistos.contains({b.idPessoa, b.idServico}))
            continue;
        vistos.insert({b.idPessoa, b.idServico});
        ++r.qtPessoas;
        if (q->fieldByName(QStringLiteral("flCadastrado")).asBoolean()) {
            ++r.qtJaCadastradas;
            continue;
        }
        const int idContrato = q->fieldByName(QStringLiteral("idContrato")).asInteger();
        b.nome = q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
        b.cpf = q->fieldByName(QStringLiteral("cdCPF")).asString().trimmed();
        b.dtNascimento = q->fieldByName(QStringLiteral("dtNascimento")).value().toDate();
        b.sexo = q->fieldByName(QStringLiteral("flMasculino")).asBoolean() ? QStringLiteral("M") : QStringLiteral("F");
        b.fone = q->fieldByName(QStringLiteral("cdFoneSMS")).asString().trimmed();
        b.email = q->fieldByName(QStringLiteral("dsEmail")).asString().trimmed();
        if (token.isEmpty())
            token = telemedicina.Token();
        if (token.isEmpty()) {
            registraPendencia(conexao, idContrato, b, QString::fromLatin1(kSemToken));
            r.falhas.append({b.idPessoa, b.idServico, b.nome, QString::fromLatin1(kSemToken)});
            continue;
        }
        const QString erro = telemedicina.Cadastra(idContrato, b, token);
        if (erro.isEmpty()) {
            ++r.qtCadastradas;
        } else {
            telemedicina.Avisa(falhaDoCliente(b.nome));
            r.falhas.append({b.idPessoa, b.idServico, b.nome, erro});
        }
    }
    return r;
}

TResultadoTelemedicina RegistraTelemedicinaAtendimento(db::Connection &conexao, int idSolicitacao)
{
    parceiros::TTelemedicina t(parceiros::ConfigTelemedicina::lerIni(ConfiguracaoDoPrograma()), {}, &conexao);
    return RegistraTelemedicinaAtendimento(conexao, idSolicitacao, t);
}

} // namespace atendimento
