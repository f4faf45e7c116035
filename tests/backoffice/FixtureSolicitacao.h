#pragma once
// Back-office request tests: branches 1 (with the four-year cycle rule) and 2, contract 501 (number 1001,
// branch 1) of holder 701 with dependants 702 (no valid CPF) and 703, and a branch user with the list's codes.
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "backoffice/solicitacao/GravacaoSolicitacao.h"
#include "backoffice/solicitacao/SolicitacaoCartao.h"
#include "backoffice/solicitacao/SolicitacoesContrato.h"

#include <QDate>

namespace testsupport {

// What every request fixture offers over its own contract 501: counts, stored requests and the form's context.
class BaseSolicitacao : public DbTest {
protected:
    int conta(const QString &texto, const QVariantMap &p = {}) { return ownerValue(texto, p).toInt(); }

    // A stored request of contract 501; `preparo` runs after it with %1 = its key.
    int solicitacao(int idOperacao, const QString &preparo = QString())
    {
        const int id = ownerValue(QStringLiteral("insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao,"
                                                 " qtOperacao, dtSolicitacao) values (501, 1, :u, :op, 1, localtimestamp)"
                                                 " returning idSolicitacao"),
                                  {{QStringLiteral("op"), idOperacao}, {QStringLiteral("u"), idRequerente}})
                           .toInt();
        if (!preparo.isEmpty())
            sql(preparo.arg(id));
        return id;
    }

    // Who files the stored requests: the logged user, or a branch user of its own where the logged user
    // works the back office's queue (nobody attends his own request).
    int idRequerente = 9001;
    void requerenteDaFilial()
    {
        db::Connection balcao(QStringLiteral("balcao"));
        balcao.setParams(dm->ADOConnection1.params());
        entraComo(9010, QStringLiteral("balconista"), {}, &balcao);
        idRequerente = 9010;
    }
    // The form's context for contract 501 as the logged user.
    backoffice::ContextoSolicitacao contexto(const backoffice::FlagsSolicitacao &f, int getOP = 0)
    {
        backoffice::ContextoSolicitacao c;
        c.conn = &dm->ADOConnection1;
        c.sessao = Local;
        c.getOP = getOP;
        c.idContrato = 501;
        c.idFilialContrato = 1;
        c.dataServidor = QDate::currentDate();
        c.dataSolicitacao = QDate::currentDate();
        c.flags = f;
        return c;
    }
};

class FixtureSolicitacao : public BaseSolicitacao {
protected:
    void SetUp() override
    {
        BaseSolicitacao::SetUp();
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(R"(
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'FILIAL DOIS')
    on conflict do nothing;
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE'), (3, 'CARTÃO'), (14, 'ADESÃO')
    on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values
    (701, 'MARIA DA SILVA', '52998224725', true), (702, 'JOAO DA SILVA', '12345678900', true),
    (703, 'ANA DA SILVA', '11144477735', true);
insert into tbgPessoaFisica (idPessoa, cdCPF, dtNascimento) values (701, '52998224725', '1970-01-01'),
    (702, '12345678900', '2000-01-01'), (703, '11144477735', '2001-01-01');
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    overriding system value values (501, 1001, 701, 1, 1, 1, '2020-03-05', 1);
insert into cntDependente (idContrato, idPessoa, sqDependente) values (501, 702, 1), (501, 703, 2);
)"));
        entraComo(9001, QStringLiteral("filial"), codigos());
        Local->idFilialUsuario = 2;   // the user works at branch 2 (the contract is of branch 1)
        sql(QStringLiteral("update segUsuario set idFilial = 2 where idPessoa = 9001;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (9001, 1) on conflict do nothing"));
    }

    virtual QList<int> codigos() const { return {backoffice::op::Tela, backoffice::op::Excluir, backoffice::op::CaixaCartao}; }

};

} // namespace testsupport
