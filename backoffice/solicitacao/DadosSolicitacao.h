#pragma once
// What the entry form holds, kind by kind, as plain values: the checks read it, the save writes it, the
// loaders fill it. The form copies between these values and its widgets.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "core/util/Dinheiro.h"
#include "backoffice/solicitacao/ValoresDependente.h"

namespace backoffice {

// Pages of the entry form's tab control.
enum PaginaSolicitacao {
    pgDadosTitular = 0,
    pgDadosAdicionais = 1,
    pgDependentes = 2,
    pgCoberturaBenef = 3,
    pgPlano = 4,
    pgFormaPagamento = 5,
    pgCarne = 6,
    pgCartao = 7,
    pgAditivos = 8,
    pgAditivoAlterar = 9,
    pgSegurado = 10,
    pgAditivoExcluir = 11,
    pgAnexoArquivo = 12
};

struct DadosTitular {
    int tipo = -1;                  // "Tipo de Alteração": 0 correct, 1 dependant, 2 external
    bool nomeEscolhido = false;     // the pick field holds a chosen (black, non-empty) value
    QString nascimento;             // "dd/mm/yyyy"
    QString rg, cpf, fones;
    bool parentescoEscolhido = false;
    // What the change record stores: the new values (a pick field not chosen is empty).
    QString nome, apelido, email, celular;
    QString estadoCivil, religiao, profissao, parentesco;
    bool saiDoPlano = false;        // "Titular Sairá do Plano"
};

// The contract's current values a change request stores beside the new ones: read from the contract for a
// new request, from the stored change record for a stored one.
struct AtuaisContrato {
    QString titular, nascimento, falecimento, rg, cpf, fones, celular, email;
    QString estadoCivil, religiao, profissao, parentesco;
    QString logradouro, numero, bairro, cidade;                              // residence; city "name - UF"
    QString logradouroCobranca, numeroCobranca, bairroCobranca, cidadeCobranca;
    QString filial, funcionario;
    QString ddVencimento;
    int idServico = 0;
    QString plano, adesao, carencia, funcionarioPlano;                       // dates "dd/mm/yyyy"
};

struct DadosAdicionais {
    bool alteraEndereco = false;
    QString endereco, numero;
    bool alteraFilial = false;
    bool filialEscolhida = false;
    bool alteraFuncionario = false;
    bool funcionarioEscolhido = false;
    QString bairro, cidade, complemento, cep, pontoRef;
    QString filial;                 // new branch name, empty when not chosen
    int tipoFuncionario = 0;        // "Funcionário": 0 "Do Plano", 1 "Da Taxa"
    QString funcionarioAtual, funcionario;
};

// One row of the dependants' or the beneficiaries' list: the person, the contract's values, what the row
// shows (the contract's or the typed values) and its change mark. The list only shows it.
struct LinhaDependente {
    int idPessoa = 0;               // the contract's person (rows loaded from the contract)
    int idAlteraDependente = 0;     // the stored change row (rows of a stored request)
    int marca = 0;                  // 0 none, 1 include, 2 correct, 3 exclude
    bool asseguradoG36 = false;     // the contract's G36 insured person (rows loaded from the contract)
    ValoresDependente contrato;     // the contract's values ("De"), or the stored ones of a stored request
    ValoresDependente valores;      // what the row shows: the contract's values or the typed ones
};

struct DadosDependentes {
    QList<LinhaDependente> dependentes;
    QList<LinhaDependente> beneficiarios;
    // The contract's living dependants as loaded, for the additional-dependant figures.
    QList<ValoresDependente> dependentesContrato;
};

struct DadosPlano {
    bool alteraPlano = false;
    bool planoEscolhido = false;
    QString novaAdesao, novaCarencia;
    bool funcionarioEscolhido = false;
    bool cancelamentoSVA = false;
    QString justificativaSVA;
    QString plano, funcionario;     // new plan and its seller, empty when not chosen
    int idServicoNovo = 0;
    double vlMigracao = 0;          // the migration price of the move, 0 when free
    int idFaturaMigracao = 0;       // the request's migration invoice, 0 when none yet
    bool alteraVencimento = false;
    int diaVencimento = 1;          // "Dia do Novo Vencimento"
};

struct DadosPagamento {
    bool debitoAutomatico = false;
    QString cpfDebito;
    int bancoDebito = 0;            // combo position; 0 is the empty first entry
    QString agencia;                // as the mask shows it
    QString conta;
    int idBancoDebito = 0;          // key of the chosen bank, 0 for none
    QString contaOperacao;          // "Código Operação (Caixa Econômica)"
    bool alteraCobranca = false;    // "Alterar Endereço de Cobrança"
    int cobranca = -1;              // -1 none, 0 "Modificar", 1 "Incluir", 2 "Remover"
    QString endereco, numero, bairro, cidade, complemento, cep, pontoRef;
};

struct DadosCarne {
    bool carne = false;             // "Solicitação de Carnê"
    bool segundaVia = false;        // "Solicitação de 2ª Via de Contrato"
    QString refInicial, refFinal;   // "mm/yyyy"
    bool boleto = false;            // "Boleto" chosen rather than "Carnê"
    QString cpfCnpjBoleto;
    QString cepBoleto;
    bool cpfBoletoEditavel = false; // the holder had no document: the typed one is written to the registry
};

struct PessoaCartao {
    int idPessoa = 0;
    QString nome;
    QString cpf;
    bool marcada = true;
    QString nascimento;             // "dd/MM/yyyy", empty when unknown
    QString rg;
    QString parentesco;             // the dependant's kinship, empty for the holder
};

struct DadosCartao {
    QList<PessoaCartao> pessoas;
    int retirada = -1;              // "Retirar Cartão na Filial:": 0 the contract's, 1 the request's
    int formaPagamento = 0;         // 0 "Espécie", 1 "Cartão de Crédito", 2 "Déposito Bancário"
    QString referencia, valor, validade;   // the labels: "CRT001", "R$ 25,00", the stored validity
};

// A row of the add-on services: its service, value, dates and seller; `idCpdAditivo` is 0 for a row not
// stored yet.
struct ServicoAditivo {
    int idServico = 0;
    QString descricao;
    bool cobrancaIndividual = false;
    bool seguro = false;
    bool teleMedicina = false;
    util::Dinheiro valor;           // the row's adhesion ("Valor")
    QDate adesao, carencia;
    int idFuncionario = 0;
    int idCpdAditivo = 0;
    QString nmFuncionario, nmUsuario;   // shown: the seller, the user who listed it
    QDate dtCadastro;
};

// A person billed individually for an add-on service (or, on the exclusion, taken off one).
struct PessoaAditivo {
    int idPessoa = 0;
    int idServico = 0;
    QString nome;
    QString cpf, nascimento, foneSMS, email;
    QString rg;
    bool seguro = false;            // the service is an insurance (exclusion: the person is insured)
    bool teleMedicina = false;
    QString completo = QStringLiteral("0");   // "1" when the registry already holds what the service needs
    int idGravado = 0;              // the stored row, 0 for a new one
};

// A coverage beneficiary of an insurance add-on; `id` is 0 for a row not stored yet.
struct BeneficiarioAditivo {
    int id = 0;
    QString nome, nascimento, rg, cpf, parentesco, cobertura, porcentagem, adesao, telefones, sms;
    bool somenteCobertura = false;
    int idPessoaResponsavel = 0;
};

// A file of an add-on request; `id` is 0 for a file not stored yet.
struct ArquivoAditivo {
    int id = 0;
    QString nmArquivo, dsCaminho, dsTamanho;
};

struct DadosAditivo {
    QList<ServicoAditivo> servicos;
    bool formaPagamentoVisivel = false;
    int formaPagamento = 0;         // combo position; 0 is the first entry
    QList<PessoaAditivo> pessoas;
    int idFormaPagamento = 0;       // the chosen method's key
    int idFuncionarioTaxa = 0;
    int idFaturaAdesao = 0;         // the request's adhesion invoice, 0 while none
    QList<ArquivoAditivo> arquivos;
    QList<BeneficiarioAditivo> beneficiarios;
};

struct DadosAditivoExclusao {
    bool excluirTaxa = false;
    QList<int> servicos;
    QStringList anexos;
    QList<int> gravados;            // per service: its stored row, 0 for a new one
    QList<ArquivoAditivo> arquivos;
    QList<PessoaAditivo> pessoas;
};

struct DadosAditivoAlteracao {
    bool alterarTaxa = false;
    int taxaAtual = 0, novaTaxa = 0;     // combo positions
    QString adesao, carencia;
    int idFuncionarioTaxaNova = 0;
    int idServicoAtual = 0, idServicoNovo = 0;
    int idFuncionarioTaxaAntiga = 0;
    QString adesaoAtual, carenciaAtual;  // the current fee's dates as shown
    QString nmFuncionarioAtual, nmFuncionarioNovo;
};

struct AnexoArquivo {
    int idAnexoArquivo = 0;         // 0 for a file not stored yet
    QString nmArquivo, dsCaminho, dsTamanho;
    int idTipoArquivo = 0;
    QString nmTipoArquivo;          // the type's name the list shows
};

struct DadosAnexos {
    QList<AnexoArquivo> arquivos;
    QList<int> removidos;           // stored files taken off the list during a correction
};

struct DadosSegurado {
    bool abreMaoSeguro = false;
    QString nome, rg, nascimento, cpf, fones, foneSMS;
    bool anexoRenunciaEscolhido = false;
    int idPessoa = 0;               // the picked person, 0 for one not registered
    int idPessoaAnterior = 0;       // the person insured now (first row of the current list), 0 for none
    QString anexoRenuncia;          // stored name of the renunciation term
};

struct DadosSolicitacao {
    DadosTitular titular;
    AtuaisContrato atuais;
    DadosAdicionais adicionais;
    DadosDependentes dependentes;
    DadosPlano plano;
    DadosPagamento pagamento;
    DadosCarne carne;
    DadosCartao cartao;
    DadosAditivo aditivo;
    DadosAditivoExclusao aditivoExclusao;
    DadosAditivoAlteracao aditivoAlteracao;
    DadosAnexos anexos;
    DadosSegurado segurado;
};

} // namespace backoffice
