#pragma once
// Requests the back office attends by printing: companies 7 and 129 with a branch each (501 and 502, the
// first with a card type), holder 7001 of contract 9001 (code 123456, branch 501) with dependants 7002
// "ANA D'ÁVILA", 7003 "BRUNO COSTA" and 7005 "ZÉLIA COSTA", 7004 "CARLOS COSTA" who died, and the
// contract's latest card 88; the branch's user 950 files the requests. The back office's user logs in with
// the queue's code (and, when asked, 105030001).
#include "tests/support/ArmazenamentoLocal.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QVariantMap>

namespace testsupport {

// Base is the kind of test database: DbTest, or ArmazenamentoLocal when the local S3 peer is needed.
template <class Base> class FixtureImpressaoBase : public Base {
protected:
    static constexpr int kContrato = 9001;
    static constexpr int kOpFila = 104240000;
    static constexpr int kOpIntervaloImpresso = 105030001;

    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure())
            return;
        this->sql(QString::fromUtf8(R"SQL(
insert into tbgEmpresa (idEmpresa, nmEmpresa) overriding system value values (7, 'FUNERÁRIA SETE'), (129, 'FUNERÁRIA PADRÃO');
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) overriding system value values (58, 'ADM CENTRO');
insert into tbgFilial (idFilial, nmFilial, idEmpresa, idFilialAdministrativa, cdTelefones, cdEmail) overriding system value
     values (501, 'FILIAL SETE', 7, 58, '6233334444', 'sete@exemplo.com'), (502, 'FILIAL PADRAO', 129, 58, '6244445555', 'padrao@exemplo.com');
insert into cntTipoCartao (idTipoCartao, nmTipoCartao, idEmpresa, dsSlogan, dsMsg1, dsMsg2, dsMsg3, dsMsg4, dsMsg5)
     overriding system value values (40, 'SETE', 7, 'PLANO SETE', 'MENSAGEM UM', 'MENSAGEM DOIS', 'MENSAGEM TRES',
     'MENSAGEM QUATRO', 'MENSAGEM CINCO'), (41, 'SETE OUTRO', 7, 'OUTRO SLOGAN', null, null, null, null, null);
insert into TbgParentesco (idParentesco, dsParentesco) overriding system value values (3, 'CÔNJUGE'), (5, 'FILHO(A)') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) overriding system value values
     (7001, 'MARIA DA CONCEIÇÃO', '52601815906', true), (7002, 'ANA D''ÁVILA', null, true), (7003, 'BRUNO COSTA', null, true),
     (7004, 'CARLOS COSTA', null, true), (7005, 'ZÉLIA COSTA', null, true), (7009, 'PESSOA DE FORA', null, true);
insert into tbgPessoaFisica (idPessoa, cdCPF, cdRG, dtNascimento, dtFalecimento) values
     (7001, '52601815906', '123 SSP', '1950-03-01', null), (7002, null, null, '1980-01-01', null),
     (7003, null, null, '2005-01-01', null), (7004, null, null, '1940-01-01', '2023-05-01'), (7005, null, null, '2010-01-01', null),
     (7009, null, null, '1990-01-01', null);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao) overriding system value
     values (9001, 123456, 7001, 501, '2024-01-10');
insert into cntDependente (idContrato, idPessoa, sqDependente, idParentesco) values
     (9001, 7002, 1, 3), (9001, 7003, 2, 5), (9001, 7004, 3, 5), (9001, 7005, 4, 5);
insert into cntCartao (idCartao, idContrato) overriding system value values (87, 9001), (88, 9001);
insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (950, 'JOANA FILIAL');
)SQL"));
        // The branch's user who files the requests.
        this->entraComo(950, QStringLiteral("JOANA"), {});
        this->sql(QStringLiteral("update segUsuario set idFilial = 501 where idPessoa = 950"));
    }

    void entra(bool intervaloImpresso = false)
    {
        // One user per set of codes: a user's group keeps the codes it got first.
        if (intervaloImpresso)
            usuario = this->entraComo(901, QStringLiteral("CPDCARNE"), {kOpFila, kOpIntervaloImpresso});
        else
            usuario = this->entraComo(900, QStringLiteral("CPD"), {kOpFila});
    }

    int conta(const QString &texto, const QVariantMap &p = {}) { return this->ownerValue(texto, p).toInt(); }

    // A request of contract 9001 filed by branch `filial`; attended when asked.
    int solicitacao(int idOperacao, bool atendida = false, int filial = 501)
    {
        return this->ownerValue(QStringLiteral("insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao,"
                                         " dtSolicitacao, dtAtendida) values (9001, :f, 950, :op, 1, localtimestamp - interval '1 hour',"
                                         " case when :at then localtimestamp end) returning idSolicitacao"),
                          {{QStringLiteral("op"), idOperacao}, {QStringLiteral("at"), atendida}, {QStringLiteral("f"), filial}})
            .toInt();
    }

    // A card request with its persons and, when given, the contractual change whose dependants go on the card.
    int cartao(const QList<int> &pessoas, const QStringList &novos = {}, int filial = 501)
    {
        const int s = solicitacao(2, false, filial);
        QVariant alt;
        if (!novos.isEmpty()) {
            const int sa = solicitacao(3, true);
            alt = this->ownerValue(QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao) values (:s) returning idAlteracaoContratual"),
                             {{QStringLiteral("s"), sa}});
            for (const QString &n : novos)
                this->ownerValue(QStringLiteral("insert into cpdAlteraDependente (idAlteracaoContratual, flIncluiDependente, nmDependenteDe,"
                                          " flImprimeNoCartao) values (:a, true, :n, true) returning 1"),
                           {{QStringLiteral("a"), alt}, {QStringLiteral("n"), n}});
            // A change of the same request that is not for the card.
            this->ownerValue(QStringLiteral("insert into cpdAlteraDependente (idAlteracaoContratual, flExcluiDependente, nmDependenteDe,"
                                      " flImprimeNoCartao) values (:a, true, 'NAO VAI NO CARTAO', false) returning 1"),
                       {{QStringLiteral("a"), alt}});
        }
        const int k = this->ownerValue(QStringLiteral("insert into cpdCartao (idSolicitacao, dtValidade, idAlteracao) values (:s, null, :a)"
                                                " returning idCartaoSolicitacao"),
                                 {{QStringLiteral("s"), s}, {QStringLiteral("a"), alt}})
                          .toInt();
        for (int p : pessoas)
            this->ownerValue(QStringLiteral("insert into cpdDependenteCartao (idPessoa, idCartao) values (:p, :k) returning 1"),
                       {{QStringLiteral("p"), p}, {QStringLiteral("k"), k}});
        return s;
    }

    // A booklet (or boleto) request of the given months.
    int carne(const QString &ini, const QString &fim, bool flCarne = true)
    {
        const int s = solicitacao(1, true);
        this->ownerValue(QStringLiteral("insert into cpdCarne (idSolicitacao, cdRefInicial, cdRefFinal, flCarne, idContrato)"
                                  " values (:s, :i, :f, :c, 9001) returning 1"),
                   {{QStringLiteral("s"), s}, {QStringLiteral("i"), ini}, {QStringLiteral("f"), fim}, {QStringLiteral("c"), flCarne}});
        return s;
    }

    bool emAtendimento(int idSolicitacao)
    {
        return this->ownerValue(QStringLiteral("select flAtendendo from cpdSolicitacao where idSolicitacao = :s"),
                          {{QStringLiteral("s"), idSolicitacao}})
            .toBool();
    }

    int usuario = 0;
};

using FixtureImpressaoSolicitacao = FixtureImpressaoBase<DbTest>;

} // namespace testsupport
