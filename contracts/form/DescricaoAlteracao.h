#pragma once
#include <QString>

// What the contract window compares to describe an alteration: the values of its fields when the
// alteration started and at save time. Ids are the keys of the selected entries, texts are the
// controls' texts as shown (street, district, city and state by the selected entry's text).
struct TValoresContrato {
    int cdContrato = 0;
    int idTipoContrato = 0;
    int ddVencimento = 0;
    int idStatus = 0;
    int idFilial = 0;
    int idFuncionario = 0;
    int idFuncionarioCobrador = 0;
    int idMotivoCompra = 0;
    int idUltimaPublicidade = 0;
    int idConvenio = 0;
    int idBanco = 0;
    bool flCobrarEmCasa = false;
    bool flQuitacaoAnual = false;
    bool flBoletoPorEmail = false;
    int nnTipoPagamento = -1;   // 0 boleto, 1 automatic debit, 2 card recurrence
    int nnAssinaturaEletronica = 0;
    bool flNaoExibeNoRelatorioG36 = false;
    bool flCarenciaZero = false;
    bool flCoberturaImediata = false;
    QString dtAdesao, dtCarencia;
    QString PFNascimento, PFFalecimento, PFNome, PFCPF, PFRG, PFSexo, PFEstadoCivil, PFApelido, PFNaturalidade,
        PFEstado, PFTelefones, PFReligiao, PFProfissao, PFEmail;
    QString dsLogradouroRes, nnEnderecoRes, dsComplementoRes, nmBairroRes, nmCidadeRes, sgEstadoRes, cdCEPRes;
    QString dsLogradouroCob, nnEnderecoCob, dsComplementoCob, nmBairroCob, nmCidadeCob, sgEstadoCob, cdCEPCob;
};

// The event text of an alteration: "Alterações: " and the labels of the changed items in their fixed
// order, or "Não foram detectadas informações alteradas." when nothing changed. The adhesion label
// carries the justification typed for a changed adhesion date.
QString MontaDescricaoAlteracao(const TValoresContrato &antes, const TValoresContrato &agora,
                                const QString &JustificaAlteracaoAdesao);
