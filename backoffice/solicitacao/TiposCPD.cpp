/*
 * Defines the kinds of request the form can make, one TipoCPD class for each kind or part, and the
 * required-field check that runs over them. The classes keep no data of their own: the form's
 * values are in DadosSolicitacao, and the connection, server date, chosen flags and getOP come in
 * ContextoSolicitacao. carrega fills in current data, recarrega brings back a stored request,
 * verifica returns the first problem found, and blocos hands over the functions that write the
 * request through GravadorSolicitacao. Throughout, getOP 1 goes with correcting a stored request.
 */
#include "backoffice/solicitacao/TiposCPD.h"

#include "backoffice/solicitacao/Aditivos.h"
#include "backoffice/solicitacao/DependentesSolicitacao.h"
#include "backoffice/solicitacao/AlteracaoContratual.h"
#include "backoffice/solicitacao/GravacaoSolicitacao.h"
#include "backoffice/solicitacao/SolicitacaoCarne.h"
#include "backoffice/solicitacao/SolicitacaoCartao.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/util/Validadores.h"
#include "sales/solicitacao/SolicitacaoCPD.h"

#include <QRegularExpression>

namespace backoffice {

namespace {

// The page and the control name tell the form where to take the user; an empty foco names no
// control, and page -1, used by the card check, names no page. iconeErro false marks the message
// as information instead of an error.
Falha falha(const QString &mensagem, int pagina, const QString &foco = QString(), bool iconeErro = true)
{
    return Falha{mensagem, iconeErro, pagina, foco};
}

// A card person from a row with idPessoa, nmPessoa, cdCPF, dtNascimento, cdRG and dsParentesco; ticked.
PessoaCartao PessoaCartaoDaLinha(const db::Query &q)
{
    PessoaCartao p;
    p.idPessoa = q.fieldByName(QStringLiteral("idPessoa")).asInteger();
    p.nome = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    p.cpf = q.fieldByName(QStringLiteral("cdCPF")).asString().trimmed();
    // Tested for null first, so a person without a birth date gets an empty text; otherwise the
    // text is dd/MM/yyyy, the format idadeEm reads.
    const QVariant nascimento = q.value(QStringLiteral("dtNascimento"));
    p.nascimento = nascimento.isNull() ? QString() : nascimento.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    p.rg = q.fieldByName(QStringLiteral("cdRG")).asString().trimmed();
    p.parentesco = q.fieldByName(QStringLiteral("dsParentesco")).asString().trimmed();
    return p;
}

// Expects a date that dataValida has accepted; both callers test that first. The age is taken at
// the server's date, so a wrong clock on the workstation does not change it; the local date is the
// fallback when the server's is not valid. The callers refuse 17 and less and let 18 pass.
int idadeEm(const QString &nascimento, const QDate &hoje)
{
    const QDate d = QDate::fromString(nascimento, QStringLiteral("dd/MM/yyyy"));
    return util::CalcularIdade(QDateTime(d, QTime(0, 0)), hoje.isValid() ? hoje : QDate::currentDate());
}

bool dataValida(const QString &s) { return util::ValidaData(s.trimmed(), true); }

// ---------------------------------------------------------------- contract-change parts (checks only)
class TipoTitular : public TipoCPD {
public:
    bool escolhido(const FlagsSolicitacao &f) const override { return f.flAlteracaoTitular; }
    // The tests run in the order below and the first failure is returned, so a user meets one
    // message at a time. The age test relies on the birth date test above it.
    Resultado verifica(const DadosSolicitacao &d, const ContextoSolicitacao &c) const override
    {
        const DadosTitular &t = d.titular;
        if (t.tipo < 0)
            return falha(QStringLiteral("Informe o tipo de Alteração do Titular!"), pgDadosTitular, QStringLiteral("rgTipo"));
        if (!t.nomeEscolhido)
            return falha(QStringLiteral("Informe o Nome do Novo Titular!"), pgDadosTitular, QStringLiteral("edtNovoTitular"));
        if (!dataValida(t.nascimento))
            return falha(QStringLiteral("Informe a Data de Nascimento do Novo Titular!"), pgDadosTitular,
                         QStringLiteral("edtNovoNascimento"));
        if (idadeEm(t.nascimento, c.dataServidor) <= 17)
            return falha(QStringLiteral("Titular Menor de Idade!"), pgDadosTitular, QStringLiteral("edtNovoNascimento"));
        if (t.rg.trimmed().isEmpty())
            return falha(QStringLiteral("Informe o RG do Novo Titular!"), pgDadosTitular, QStringLiteral("edtNovoRG"));
        const QString cpf = util::RetornaNumeros(t.cpf);
        // Eleven zeros satisfy the CPF check-digit arithmetic, so they are refused explicitly.
        // Punctuation is removed first, which lets the masked and the bare number be treated
        // alike.
        if (cpf.isEmpty() || cpf == QLatin1String("00000000000") || !util::ValidaCPF(cpf))
            return falha(QStringLiteral("O CPF é Obrigatório E/OU foi Informado Errado!"), pgDadosTitular,
                         QStringLiteral("edtNovoCPF"));
        if (t.fones.trimmed().isEmpty())
            return falha(QStringLiteral("Informar pelo menos um telefone pra Contato!"), pgDadosTitular,
                         QStringLiteral("edtNovoFone"));
        if ((t.tipo == 1 || t.tipo == 2) && !t.parentescoEscolhido)
            return falha(QStringLiteral("Informar O Parentesco do Novo Titular!"), pgDadosTitular,
                         QStringLiteral("edtNovoParentesco"));
        // An empty result means the part has passed: VerificaCamposObrigatorioPorSolicitacao sees
        // it as false and moves on to the next chosen kind.
        return {};
    }
};

class TipoAdicionais : public TipoCPD {
public:
    bool escolhido(const FlagsSolicitacao &f) const override { return f.flAlteraAdicionais; }
    Resultado verifica(const DadosSolicitacao &d, const ContextoSolicitacao &) const override
    {
        const DadosAdicionais &a = d.adicionais;
        // Each group is tested when its own box is ticked, so changing just the branch asks for no
        // address or employee. With no box ticked the part passes.
        if (a.alteraEndereco && a.endereco.trimmed().isEmpty())
            return falha(QStringLiteral("Informar o Logradouro Residencial!"), pgDadosAdicionais, QStringLiteral("edtEnderecoNovo"));
        if (a.alteraEndereco && a.numero.trimmed().isEmpty())
            return falha(QStringLiteral("Informar o Novo Número Residencial!"), pgDadosAdicionais, QStringLiteral("edtNumeroNovo"));
        if (a.alteraFilial && !a.filialEscolhida)
            return falha(QStringLiteral("Informar a nova Filial do Contrato!"), pgDadosAdicionais, QStringLiteral("edtNovaFilial"));
        if (a.alteraFuncionario && !a.funcionarioEscolhido)
            return falha(QStringLiteral("Informar o Novo Funcionário!"), pgDadosAdicionais, QStringLiteral("edtNovoFuncionario"));
        return {};
    }
};

// Its rows belong to the contract-change request: written right after the change record, on its key.
class TipoDependentes : public TipoCPD {
public:
    bool escolhido(const FlagsSolicitacao &f) const override { return f.flAlteraDependente; }
    Resultado verifica(const DadosSolicitacao &d, const ContextoSolicitacao &) const override
    {
        return VerificaDependentes(d.dependentes);
    }
    void carrega(DadosSolicitacao &d, const ContextoSolicitacao &c) const override { CarregaDependentes(d.dependentes, c); }
    void recarrega(DadosSolicitacao &d, const ContextoSolicitacao &c) const override
    {
        // The saved rows belong to a contract-change request, so for any other operation the
        // dependants are left as they are.
        if (c.idOperacao == solicitacao::ocAlteracaoContratual)
            RecarregaDependentes(d.dependentes, c);
    }
    std::vector<BlocoGravacao> blocos(const DadosSolicitacao &, const ContextoSolicitacao &c) const override
    {
        // The lambda can run after this method has returned, so it takes a copy of the bool
        // instead of a reference to the context. gravada tells GravaDependentes whether a stored
        // request is being corrected.
        const bool gravada = c.getOP == 1;
        BlocoGravacao b{7, 6, solicitacao::ocAlteracaoContratual,
                        [gravada](GravadorSolicitacao &g, int idSolicitacao) { GravaDependentes(g, idSolicitacao, gravada); }};
        // The block has the same numbers and operation as that of TipoAlteracaoContratual; this
        // mark ties it to the request written there, so that the dependants do not get a request
        // of their own.
        b.continuaAnterior = true;
        return {b};
    }
};

class TipoPlano : public TipoCPD {
public:
    bool escolhido(const FlagsSolicitacao &f) const override { return f.FlAlteraPlano; }
    Resultado verifica(const DadosSolicitacao &d, const ContextoSolicitacao &) const override
    {
        const DadosPlano &p = d.plano;
        // The plan flag also covers a change of due date alone, as FlagsDaSolicitacao shows, which
        // needs no plan, dates or employee, so these tests depend on alteraPlano.
        if (p.alteraPlano) {
            if (!p.planoEscolhido)
                return falha(QStringLiteral("Informe o novo Plano do Contrato!"), pgPlano, QStringLiteral("edtNovoPlano"));
            if (!dataValida(p.novaAdesao))
                return falha(QStringLiteral("Informe a Data de Adesão do Novo Plano!"), pgPlano, QStringLiteral("edtNovaAdesao"));
            if (!dataValida(p.novaCarencia))
                return falha(QStringLiteral("Informe a Data de Carência do Novo Plano!"), pgPlano, QStringLiteral("edtNovaCarencia"));
            if (!p.funcionarioEscolhido)
                return falha(QStringLiteral("Informe o nome do Funcionário!"), pgPlano, QStringLiteral("edtFuncionarioPlano"));
        }
        // Stands outside the plan block: cancelling the SVA needs its reason even when the plan
        // stays the same.
        if (p.cancelamentoSVA && p.justificativaSVA.trimmed().isEmpty())
            return falha(QStringLiteral("Informe a Justificativa do Cancelamento!"), pgPlano,
                         QStringLiteral("edtJustificativaSVA_Cancelamento"));
        // The debit check is shared with TipoPagamento, so it also runs when the plan part is
        // chosen without the payment part. If both are chosen, the plan comes first in TiposCPD
        // and reports the problem.
        return VerificaDebito(d.pagamento);
    }
};

class TipoPagamento : public TipoCPD {
public:
    bool escolhido(const FlagsSolicitacao &f) const override { return f.flPagamento; }
    Resultado verifica(const DadosSolicitacao &d, const ContextoSolicitacao &) const override { return VerificaDebito(d.pagamento); }
};

class TipoSegurado : public TipoCPD {
public:
    bool escolhido(const FlagsSolicitacao &f) const override { return f.flAssegurado; }
    Resultado verifica(const DadosSolicitacao &d, const ContextoSolicitacao &c) const override
    {
        const DadosSegurado &s = d.segurado;
        auto info = [](const QString &m, const QString &foco) { return falha(m, pgSegurado, foco, false); };
        // There are two separate paths: an insured person with full data, or a waiver of the
        // insurance, for which the attached term is the one thing asked and the person's fields
        // are not looked at.
        if (!s.abreMaoSeguro) {
            if (s.nome.trimmed().isEmpty())
                return info(QStringLiteral("ATENÇÃO! O Nome do Segurado é obrigatório!"), QStringLiteral("edtNome"));
            if (s.rg.trimmed().isEmpty())
                return info(QStringLiteral("ATENÇÃO! O RG do Segurado é obrigatório!"), QStringLiteral("edtRG"));
            if (!dataValida(s.nascimento))
                return info(QStringLiteral("ATENÇÃO! A data de nascimento do Segurado é inválida!"), QStringLiteral("edtNascimento"));
            if (idadeEm(s.nascimento, c.dataServidor) <= 17)
                return info(QStringLiteral("ATENÇÃO! A Idade do Segurado Não pode Ser Menor que 18 Anos!"),
                            QStringLiteral("edtNascimento"));
            if (!util::ValidaCPF(util::RetornaNumeros(s.cpf.trimmed())))
                return info(QStringLiteral("ATENÇÃO! o CPF do Segurado é Obrigatório!"), QStringLiteral("edtCPF"));
            if (s.fones.trimmed().isEmpty() && s.foneSMS.trimmed().isEmpty())
                return info(QStringLiteral("ATENÇÃO! Informe pelo menos um telefone do Segurado pra contato!"),
                            QStringLiteral("edtFoneSms"));
        } else if (!s.anexoRenunciaEscolhido) {
            return info(QStringLiteral("ATENÇÃO! O anexo do Termo de Ciência da renuncia do seguro é Obrigatório!"),
                        QStringLiteral("edtAnexoAbdicaSeguro"));
        }
        return {};
    }
};

// One request for all the contract-change parts with its one change record, which each chosen kind fills.
class TipoAlteracaoContratual : public TipoCPD {
public:
    // Stands for the contract-change parts together, next to the classes of the single parts. It
    // has no verifica of its own, because those classes check their own fields.
    bool escolhido(const FlagsSolicitacao &f) const override { return f.alteracaoContratual(); }
    void carrega(DadosSolicitacao &d, const ContextoSolicitacao &c) const override { CarregaAtuais(d, c); }
    void recarrega(DadosSolicitacao &d, const ContextoSolicitacao &c) const override { RecarregaAlteracao(d, c); }
    std::vector<BlocoGravacao> blocos(const DadosSolicitacao &, const ContextoSolicitacao &) const override
    {
        // One block for however many parts are chosen, so a change of holder and plan together is
        // written as one request with one record.
        return {BlocoGravacao{7, 6, solicitacao::ocAlteracaoContratual,
                              [](GravadorSolicitacao &g, int id) { AlteracaoContratual::Grava(g, id); }}};
    }
};

// ---------------------------------------------------------------- booklet, boleto and second copy
class TipoCarne : public TipoCPD {
public:
    bool escolhido(const FlagsSolicitacao &f) const override { return f.flCarneContrato; }
    Resultado verifica(const DadosSolicitacao &d, const ContextoSolicitacao &c) const override
    {
        const DadosCarne &k = d.carne;
        // The booklet or boleto and the second copy are independent choices on one page; at least
        // one has to be ticked and both may be.
        if (!k.carne && !k.segundaVia)
            return falha(QStringLiteral("Foi Marcado a Solicitação Carnê/Boleto E/OU 2ª Via de Contrato, Porém nenhum foi Selecionado!"),
                         pgCarne);
        // The permission is tested first, so the history is not queried for users who may print
        // without it. The last argument false asks about the contract print, true further down
        // about the booklet or boleto.
        if (k.segundaVia && !c.flPermissaoImpressaoSemHistorico && !HistoricoImpressao(c.conn, c.idContrato, false))
            return falha(QStringLiteral("Contrato sem histórico de Impressão de contrato, gentileza verificar o pré-Contrato do Mesmo."),
                         pgCarne, QString(), false);
        if (k.carne) {
            if (!ReferenciaValida(k.refInicial))
                return falha(QStringLiteral("A Referência Inicial está Informada Errada!"), pgCarne, QStringLiteral("edtReferenciaInicial"));
            if (!ReferenciaValida(k.refFinal))
                return falha(QStringLiteral("A Referência Final está Informada Errada!"), pgCarne, QStringLiteral("edtReferenciaFinal"));
            // The references have to be valid on their own before they are compared. From 05/2024
            // to 02/2024 is refused, with the focus on the final one.
            if (!PeriodoDasReferencias(k.refInicial, k.refFinal).valido())
                return falha(QStringLiteral("A Referência Final não pode ser anterior à Referência Inicial!"), pgCarne,
                             QStringLiteral("edtReferenciaFinal"));
            if (!c.flPermissaoImpressaoSemHistorico && !HistoricoImpressao(c.conn, c.idContrato, true))
                return falha(QStringLiteral("Contrato sem histórico de Impressão de Carnê/Boleto, gentileza verificar o pré-Contrato do Mesmo."),
                             pgCarne, QString(), false);
            if (k.boleto) {
                // Reduced to digits, so a typed mask makes no difference; the holder's kind then
                // decides between the CPF and the CNPJ rule.
                const QString doc = util::RetornaNumeros(k.cpfCnpjBoleto);
                if (c.flPessoaFisica && !util::ValidaCPF(doc))
                    return falha(QStringLiteral("O CPF é Obrigatório E/OU foi Informado Errado!"), pgCarne,
                                 QStringLiteral("edtCPF_CNPJ_Boleto"));
                if (!c.flPessoaFisica && !util::ValidaCNPJ(doc))
                    return falha(QStringLiteral("O CNPJ é Obrigatório E/OU foi Informado Errado!"), pgCarne,
                                 QStringLiteral("edtCPF_CNPJ_Boleto"));
                // Eight digits are required once punctuation is gone: 12345-678 becomes 12345678
                // and passes, 1234-567 has seven and is refused.
                if (!QRegularExpression(QStringLiteral("^[0-9]{8}$")).match(util::RetornaNumeros(k.cepBoleto)).hasMatch())
                    return falha(QStringLiteral("O CEP é Obrigatório E/OU foi Informado Errado!"), pgCarne);
            }
        }
        return {};
    }
    void carrega(DadosSolicitacao &d, const ContextoSolicitacao &c) const override { CarregaCarne(d, c); }
    void recarrega(DadosSolicitacao &d, const ContextoSolicitacao &c) const override
    {
        if (c.idOperacao != solicitacao::ocCarneBoleto)
            return;
        // One booklet row is read, the one with the lowest idCarne. With no row the form keeps
        // what it had.
        auto q = db::NovaQuery(QStringLiteral("select cdRefInicial, cdRefFinal, coalesce(flCarne, false) as flCarne"
                                              "  from cpdCarne where idSolicitacao = :s order by idCarne limit 1"),
                               c.conn, {{QStringLiteral("s"), c.idSolicitacaoAlteracao}});
        if (q->eof())
            return;
        d.carne.carne = true;
        d.carne.refInicial = q->fieldByName(QStringLiteral("cdRefInicial")).asString().trimmed();
        d.carne.refFinal = q->fieldByName(QStringLiteral("cdRefFinal")).asString().trimmed();
        // carne stands for the whole booklet or boleto choice, so it is true for both, and boleto
        // picks between them as the opposite of flCarne. A stored flCarne of null is read as false
        // and so comes back as a boleto.
        d.carne.boleto = !q->fieldByName(QStringLiteral("flCarne")).asBoolean();
    }
    std::vector<BlocoGravacao> blocos(const DadosSolicitacao &d, const ContextoSolicitacao &c) const override
    {
        std::vector<BlocoGravacao> b;
        // The second copy and the booklet are separate requests, so ticking both gives two blocks.
        // The second copy brings no function of its own to write detail rows.
        if (d.carne.segundaVia)
            b.push_back({1, 0, solicitacao::ocSegundaViaContrato, {}});
        // getOP is copied into the lambda because the context is a reference that may be gone when
        // the block is written.
        if (d.carne.carne)
            b.push_back({6, 8, solicitacao::ocCarneBoleto, [c = c.getOP](GravadorSolicitacao &g, int id) {
                             if (c == 1)
                                 GravaCarneCorrecao(g, id);
                             else
                                 GravaCarneNovo(g, id);
                         }});
        return b;
    }
};

// ---------------------------------------------------------------- card
class TipoCartao : public TipoCPD {
public:
    bool escolhido(const FlagsSolicitacao &f) const override { return f.flCartao; }
    Resultado verifica(const DadosSolicitacao &d, const ContextoSolicitacao &c) const override
    {
        const QList<PessoaCartao> &p = d.cartao.pessoas;
        // Every ticked person needs a valid CPF, all ticked or not.
        for (const PessoaCartao &x : p)
            if (x.marcada && !util::ValidaCPF(util::RetornaNumeros(x.cpf)))
                return falha(QStringLiteral("Não é possível solicitar um cartão, pois há dependentes sem CPF válido cadastrado."), -1);
        // A new request needs a free card reference, which comes back empty once the contract has
        // used them up. The test is left out for other values of getOP and when there is no
        // connection.
        if (c.getOP == 0 && c.conn && ProximaReferenciaCartao(c.conn, c.idContrato).isEmpty())
            return falha(QStringLiteral("O contrato já tem 999 cartões (CRT999)! Não é possível solicitar outro cartão."), pgCartao);
        if (d.cartao.retirada < 0)
            return falha(QStringLiteral("Informe onde será feita a retirada do cartão!"), pgCartao, QStringLiteral("rgRetirada"));
        return {};
    }
    void carrega(DadosSolicitacao &d, const ContextoSolicitacao &c) const override
    {
        d.cartao.pessoas.clear();
        // Only living persons get a card.
        auto q = db::NovaQuery(QStringLiteral(R"(
select P.idPessoa, P.nmPessoa, P.cdCPF, PF.dtNascimento, PF.cdRG, null::varchar as dsParentesco, 0 as ordem
  from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa
  left join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa
 where C.idContrato = :c and PF.dtFalecimento is null
union all
select P.idPessoa, P.nmPessoa, P.cdCPF, PF.dtNascimento, PF.cdRG, PA.dsParentesco, 1 + D.sqDependente
  from cntDependente D join tbgPessoa P on P.idPessoa = D.idPessoa
  left join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa
  left join tbgParentesco PA on PA.idParentesco = D.idParentesco
 where D.idContrato = :c and PF.dtFalecimento is null
 order by 7, 2)"), c.conn, {{QStringLiteral("c"), c.idContrato}});
        // The holder has order 0 and the dependants 1 plus sqDependente, so with sequence numbers
        // from 0 up the holder comes first and the dependants keep their sequence, the name
        // settling ties. A person with no personal record has a null dtFalecimento and stays in
        // the list.
        for (; !q->eof(); q->next())
            d.cartao.pessoas.append(PessoaCartaoDaLinha(*q));
        // Stored requests get their labels at the end of recarrega, after the saved people are in.
        if (c.getOP == 0)
            CarregaRotulosCartao(d, c, false);
    }
    void recarrega(DadosSolicitacao &d, const ContextoSolicitacao &c) const override
    {
        if (c.idOperacao != solicitacao::ocCartao)
            return;
        // A correction starts from everyone who could have a card, so people can be added to the
        // request; otherwise the list is emptied and shows just the saved people.
        if (c.getOP == 1)
            carrega(d, c);
        else
            d.cartao.pessoas.clear();
        // The left joins return a row even if the card has no people saved. Retirada is 0 when the
        // request's branch is the contract's branch and 1 when it is another.
        auto q = db::NovaQuery(QStringLiteral(R"(
select DC.idPessoa, P.nmPessoa, P.cdCPF, PF.dtNascimento, PF.cdRG, PA.dsParentesco,
       case when S.idFilial = C.idFilial then 0 else 1 end as Retirada
  from cpdSolicitacao S
  join cntContrato C on C.idContrato = S.idContrato
  join cpdCartao K on K.idSolicitacao = S.idSolicitacao
  left join cpdDependenteCartao DC on DC.idCartao = K.idCartaoSolicitacao
  left join tbgPessoa P on P.idPessoa = DC.idPessoa
  left join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa
  left join cntDependente D on D.idContrato = C.idContrato and D.idPessoa = DC.idPessoa
  left join tbgParentesco PA on PA.idParentesco = D.idParentesco
 where S.idSolicitacao = :s)"), c.conn, {{QStringLiteral("s"), c.idSolicitacaoAlteracao}});
        QList<int> guardadas;
        for (; !q->eof(); q->next()) {
            // Read before the skip below, so the pick-up place is restored even when no person was
            // saved.
            d.cartao.retirada = q->fieldByName(QStringLiteral("Retirada")).asInteger();
            const int id = q->fieldByName(QStringLiteral("idPessoa")).asInteger();
            if (id <= 0)
                continue;
            guardadas.append(id);
            bool achou = false;
            for (PessoaCartao &p : d.cartao.pessoas)
                if (p.idPessoa == id)
                    achou = true;
            // A saved person may be missing from the list carrega built, for example someone who
            // has died since, and is added so that the request shows in full. The search above
            // also stops a person from being added twice when the rows repeat.
            if (!achou)
                d.cartao.pessoas.append(PessoaCartaoDaLinha(*q));
        }
        // People from carrega arrive ticked, so the ticks are set again here: with 4 people in the
        // list and 2 saved, those 2 stay ticked and the others are cleared.
        for (PessoaCartao &p : d.cartao.pessoas)
            p.marcada = guardadas.contains(p.idPessoa);
        CarregaRotulosCartao(d, c, true);
    }
    std::vector<BlocoGravacao> blocos(const DadosSolicitacao &, const ContextoSolicitacao &) const override
    {
        return {BlocoGravacao{5, 4, solicitacao::ocCartao, [](GravadorSolicitacao &g, int id) {
                                  if (g.contexto().getOP == 1)
                                      GravaCartaoCorrecao(g, id);
                                  else
                                      GravaCartaoNovo(g, id);
                              }}};
    }
};

// ---------------------------------------------------------------- add-ons (their rows are written in Aditivos.cpp)
class TipoAditivo : public TipoCPD {
public:
    bool escolhido(const FlagsSolicitacao &f) const override { return f.flAditivo; }
    Resultado verifica(const DadosSolicitacao &d, const ContextoSolicitacao &) const override
    {
        const DadosAditivo &a = d.aditivo;
        if (a.servicos.isEmpty())
            return falha(QStringLiteral("Adicione Pelo Menos um Aditivo!"), pgAditivos, QStringLiteral("cbbServico"));
        if (a.formaPagamentoVisivel && a.formaPagamento <= 0)
            return falha(QStringLiteral("Informe a Forma de Pagamento!"), pgAditivos, QStringLiteral("cbbFormaPagamento"));
        bool individual = false;
        for (const ServicoAditivo &s : a.servicos)
            individual = individual || s.cobrancaIndividual;
        const QString lista = QStringLiteral("lvDependentesAditivoCobrancaIndividual");
        if (individual && a.pessoas.isEmpty())
            return falha(QStringLiteral("Adicione Pelo Menos Uma Pessoa a Lista de Dependetes Coberto P/ Aditivo!"), pgAditivos, lista);
        for (const PessoaAditivo &p : a.pessoas) {
            // Looks up the service this person is covered by, because the data demanded depends on
            // it: insurance needs CPF and birth date, telemedicine needs those and an SMS phone or
            // an email. Someone with CPF and birth date but no contact passes for the first and is
            // refused for the second.
            ServicoAditivo s;
            for (const ServicoAditivo &x : a.servicos)
                if (x.idServico == p.idServico)
                    s = x;
            const bool semDados = util::RetornaNumeros(p.cpf).isEmpty() || !dataValida(p.nascimento);
            if (s.seguro && semDados)
                return falha(QStringLiteral("As Pessoas Cobertar Pela Taxa com Seguro, TODAS devem ter Informação do CPF e Data de Nascimento!"),
                             pgAditivos, lista);
            if (s.teleMedicina && (semDados || (p.foneSMS.trimmed().isEmpty() && p.email.trimmed().isEmpty())))
                return falha(QStringLiteral("As Pessoas Cobertar Pela Taxa com Acesso ao TeleMedicina, TODAS devem ter Informação do CPF e Data de Nascimento Além de um Fone SMS Ou Email!"),
                             pgAditivos, lista);
        }
        return {};
    }
    std::vector<BlocoGravacao> blocos(const DadosSolicitacao &, const ContextoSolicitacao &) const override
    {
        return {BlocoGravacao{4, 3, solicitacao::ocAditivo, [](GravadorSolicitacao &g, int id) { aditivo::GravaInclusao(g, id); }}};
    }
    void recarrega(DadosSolicitacao &d, const ContextoSolicitacao &c) const override { aditivo::Recarrega(d, c); }
};

class TipoAditivoExclusao : public TipoCPD {
public:
    bool escolhido(const FlagsSolicitacao &f) const override { return f.flAditivoExclusao; }
    Resultado verifica(const DadosSolicitacao &d, const ContextoSolicitacao &) const override
    {
        const DadosAditivoExclusao &e = d.aditivoExclusao;
        // With the box not ticked there is nothing to check, and blocos returns no block under the
        // same condition; the two tests have to agree, or an unchecked exclusion would be written.
        if (!e.excluirTaxa)
            return {};
        if (e.servicos.isEmpty())
            return falha(QStringLiteral("Adicione Pelo Menos um Serviço!"), pgAditivoExcluir, QStringLiteral("lvServicosTaxa"));
        if (e.anexos.isEmpty() && e.arquivos.isEmpty())
            return falha(QStringLiteral("Adicione Pelo Menos um Arquivo!"), pgAditivoExcluir, QStringLiteral("lvAnexoTaxaRemover"));
        return {};
    }
    std::vector<BlocoGravacao> blocos(const DadosSolicitacao &d, const ContextoSolicitacao &) const override
    {
        if (!d.aditivoExclusao.excluirTaxa)
            return {};
        return {BlocoGravacao{3, 2, solicitacao::ocAditivo, [](GravadorSolicitacao &g, int id) { aditivo::GravaExclusao(g, id); }}};
    }
    void recarrega(DadosSolicitacao &d, const ContextoSolicitacao &c) const override { aditivo::Recarrega(d, c); }
};

class TipoAditivoAlteracao : public TipoCPD {
public:
    bool escolhido(const FlagsSolicitacao &f) const override { return f.flAditivoAlteracao; }
    Resultado verifica(const DadosSolicitacao &d, const ContextoSolicitacao &) const override
    {
        const DadosAditivoAlteracao &a = d.aditivoAlteracao;
        // Same pairing as in the exclusion: without alterarTaxa nothing is checked here and blocos
        // returns no block.
        if (!a.alterarTaxa)
            return {};
        if (a.taxaAtual <= 0)
            return falha(QStringLiteral("Escolha a Taxa que será Alterada!"), pgAditivoAlterar, QStringLiteral("cbbTaxaAtual"));
        if (a.novaTaxa <= 0)
            return falha(QStringLiteral("Escolha a nova Taxa que será Substituida!"), pgAditivoAlterar, QStringLiteral("cbbNovaTaxa"));
        if (!dataValida(a.adesao))
            return falha(QStringLiteral("Informe a Data de Adesão da Nova Taxa!"), pgAditivoAlterar, QStringLiteral("edtAdesaoTaxaAlteracao"));
        if (!dataValida(a.carencia))
            return falha(QStringLiteral("Informe a Data de Carência da Nova Taxa!"), pgAditivoAlterar, QStringLiteral("edtCarenciaTaxaAltera"));
        if (a.idFuncionarioTaxaNova <= 0)
            return falha(QStringLiteral("Informe o Nome do Funcionário!"), pgAditivoAlterar, QStringLiteral("edtFuncionarioTAxaNova"));
        return {};
    }
    std::vector<BlocoGravacao> blocos(const DadosSolicitacao &d, const ContextoSolicitacao &) const override
    {
        if (!d.aditivoAlteracao.alterarTaxa)
            return {};
        return {BlocoGravacao{2, 1, solicitacao::ocAditivo, [](GravadorSolicitacao &g, int id) {
                                  aditivo::GravaAlteracao(g, id, g.contexto().getOP == 1);
                              }}};
    }
    void recarrega(DadosSolicitacao &d, const ContextoSolicitacao &c) const override { aditivo::Recarrega(d, c); }
};

// ---------------------------------------------------------------- attachments
class TipoAnexo : public TipoCPD {
public:
    bool escolhido(const FlagsSolicitacao &f) const override { return f.flAnexoArquivo; }
    Resultado verifica(const DadosSolicitacao &d, const ContextoSolicitacao &) const override
    {
        if (d.anexos.arquivos.isEmpty())
            return falha(QStringLiteral("Adicione pelo menos um Arquivo!"), pgAnexoArquivo, QStringLiteral("lvAnexoArquivo"));
        return {};
    }
    void recarrega(DadosSolicitacao &d, const ContextoSolicitacao &c) const override
    {
        if (c.idOperacao != solicitacao::ocAnexoArquivo)
            return;
        // Both lists are emptied together, since removidos holds ids of stored files that should
        // not carry over from an earlier load.
        d.anexos.arquivos.clear();
        d.anexos.removidos.clear();
        auto q = db::NovaQuery(QStringLiteral("select A.idAnexoArquivo, A.nmArquivo, A.dsCaminho, A.dsTamanho, A.idTipoArquivo,"
                                              "       T.nmTipoArquivo"
                                              "  from cpdAnexoArquivo A left join cntTipoArquivo T on T.idTipoArquivo = A.idTipoArquivo"
                                              " where A.idSolicitacao = :s order by A.idAnexoArquivo"),
                               c.conn, {{QStringLiteral("s"), c.idSolicitacaoAlteracao}});
        // Stored files keep their idAnexoArquivo, by which the writer below knows not to insert
        // them again.
        for (; !q->eof(); q->next())
            d.anexos.arquivos.append({q->fieldByName(QStringLiteral("idAnexoArquivo")).asInteger(),
                                      q->fieldByName(QStringLiteral("nmArquivo")).asString().trimmed(),
                                      q->fieldByName(QStringLiteral("dsCaminho")).asString(),
                                      q->fieldByName(QStringLiteral("dsTamanho")).asString(),
                                      q->fieldByName(QStringLiteral("idTipoArquivo")).asInteger(),
                                      q->fieldByName(QStringLiteral("nmTipoArquivo")).asString().trimmed()});
    }
    std::vector<BlocoGravacao> blocos(const DadosSolicitacao &, const ContextoSolicitacao &) const override
    {
        return {BlocoGravacao{8, 7, solicitacao::ocAnexoArquivo, [](GravadorSolicitacao &g, int id) {
                                  // Removals go first, then files without a positive id are
                                  // inserted. With files 10 and 11 stored, 10 removed and a new
                                  // one added, the delete runs for 10, the insert for the new
                                  // file, and 11 is left alone.
                                  for (int removido : g.dados().anexos.removidos)
                                      g.chama(QStringLiteral("SPDcpdAnexoArquivo"),
                                              {{QStringLiteral("idAnexoArquivo"), removido},
                                               {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                                  for (const AnexoArquivo &a : g.dados().anexos.arquivos)
                                      if (a.idAnexoArquivo <= 0)
                                          g.chama(QStringLiteral("SPIcpdAnexoArquivo"),
                                                  {{QStringLiteral("idSolicitacao"), id},
                                                   {QStringLiteral("nmArquivo"), a.nmArquivo},
                                                   {QStringLiteral("dsCaminho"), a.dsCaminho},
                                                   {QStringLiteral("dsTamanho"), a.dsTamanho},
                                                   {QStringLiteral("idTipoArquivo"), a.idTipoArquivo > 0 ? QVariant(a.idTipoArquivo) : QVariant()},
                                                   {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                              }}};
    }
};

} // namespace

const std::vector<std::unique_ptr<TipoCPD>> &TiposCPD()
{
    // Built on the first call and shared from then on; C++ makes this initialisation thread-safe.
    // The order here is the order of checking, so it decides which message a user sees first. A
    // new kind must be added here to take part in the check.
    static const std::vector<std::unique_ptr<TipoCPD>> tipos = [] {
        std::vector<std::unique_ptr<TipoCPD>> v;
        v.push_back(std::make_unique<TipoTitular>());
        v.push_back(std::make_unique<TipoAdicionais>());
        v.push_back(std::make_unique<TipoDependentes>());
        v.push_back(std::make_unique<TipoPlano>());
        v.push_back(std::make_unique<TipoCarne>());
        v.push_back(std::make_unique<TipoCartao>());
        v.push_back(std::make_unique<TipoAditivo>());
        v.push_back(std::make_unique<TipoAditivoExclusao>());
        v.push_back(std::make_unique<TipoAditivoAlteracao>());
        v.push_back(std::make_unique<TipoAnexo>());
        v.push_back(std::make_unique<TipoSegurado>());
        v.push_back(std::make_unique<TipoPagamento>());
        v.push_back(std::make_unique<TipoAlteracaoContratual>());
        return v;
    }();
    return tipos;
}

Resultado VerificaCamposObrigatorioPorSolicitacao(const DadosSolicitacao &d, const ContextoSolicitacao &c)
{
    // A result that tests true is a failure and ends the loop. With the holder and payment parts
    // both incomplete, the holder's message is returned and payment is not looked at until that is
    // put right.
    for (const auto &t : TiposCPD())
        if (t->escolhido(c.flags))
            if (Resultado r = t->verifica(d, c))
                return r;
    return {};
}

bool HistoricoImpressao(db::Connection *conn, int idContrato, bool carne)
{
    const QVariant v = db::Volte(QStringLiteral("select fnHistoricoImpressaoContrato(cast(:c as integer), cast(:k as boolean)) as ok"),
                                 QStringLiteral("ok"), {{QStringLiteral("c"), idContrato}, {QStringLiteral("k"), carne}},
                                 QVariant(), conn);
    // No answer counts as no history, which makes the callers refuse.
    return !v.isNull() && v.toBool();
}

bool ReferenciaValida(const QString &ref)
{
    // Putting day 01 in front turns the reference into a date that can be checked, so 13/2024
    // fails on the month. The pattern then demands two digits and four, which refuses 3/2024 and
    // 03/24. Blanks at the ends are tolerated.
    return util::ValidaData(QStringLiteral("01/") + ref.trimmed(), true)
        && QRegularExpression(QStringLiteral("^[0-9]{2}/[0-9]{4}$")).match(ref.trimmed()).hasMatch();
}

} // namespace backoffice
